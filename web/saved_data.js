// The player's folder in the browser. The game keeps its preference file (progress, wallet,
// volumes, consent) in /tavlon; here that folder is backed by the browser's saved site data
// (IndexedDB): it is read back before the game starts, and copied out after every change the
// game reports (Module.userDataChanged, called by the engine after each save) and when the
// page is hidden or closed.
// Linked into tavlon.js with --pre-js, so FS, IDBFS and the run dependencies are in scope.
(function () {
  var folder = "/tavlon";
  var copying = false; // one copy at a time: the browser's file system wants no overlap
  var copyAgain = false;
  var mounted = false;

  function copyOut() {
    if (!mounted) return;
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    copyAgain = false;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.error("Tavlon: progress could not be saved in the browser: " + error);
      if (copyAgain) copyOut();
    });
  }

  function readBack() {
    try {
      FS.mkdir(folder);
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      console.error("Tavlon: no saved data in this browser (" + error + "); progress lasts until the page closes");
      return;
    }
    addRunDependency("tavlon-saved-data");
    FS.syncfs(true, function (error) {
      if (error) console.error("Tavlon: saved progress could not be read: " + error + "; starting afresh");
      else mounted = true;
      removeRunDependency("tavlon-saved-data");
    });
  }

  Module["userDataChanged"] = copyOut;
  if (!Module["preRun"]) Module["preRun"] = [];
  else if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  Module["preRun"].push(readBack);
  if (typeof window !== "undefined") {
    window.addEventListener("pagehide", copyOut);
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") copyOut();
    });
  }
})();
