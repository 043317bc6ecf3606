// The player's folder in the browser. The game keeps its preference file (progress, wallet,
// volumes, consent) in /tavlon; here that folder is kept in the browser's saved site data
// (IndexedDB, one entry a file or folder, keyed by its path): it is read back before the game
// starts, and copied out after every change the game reports (Module.userDataChanged,
// called by the engine after each save) and when the page is hidden or closed.
//
// Reading never stops the game: an entry it cannot use (no contents, no mode, a path outside
// the folder, contents that are not bytes) is set aside under "set-aside/<UTC time>/<path>",
// named in one console line, and every other entry is read; a file whose folders were not
// kept gets them made. Saving goes on afterwards as always.
//
// A preference file the game cannot use at all (a newer version's, a folder where the file
// belongs) is said to the player in a sentence (Module.offerFreshStart, called by the
// game), with a choice to start afresh that sets the old data aside the same way.
//
// Linked into tavlon.js with --pre-js, so FS and the run dependencies are in scope.
(function () {
  var folder = "/tavlon";
  // The database and store the browser game has always kept the folder in.
  var databaseName = folder;
  var databaseVersion = 21;
  var storeName = "FILE_DATA";
  var asidePrefix = "set-aside/";
  var kFileMode = 0o100000;
  var kFolderMode = 0o040000;
  var kTypeBits = 0o170000;

  var database = null; // open once the folder is read back
  var stored = {}; // path -> modification time of what the store holds
  var copying = false; // one copy at a time
  var copyAgain = false;

  function typeOf(mode) {
    return typeof mode === "number" ? mode & kTypeBits : -1;
  }

  function openDatabase(whenOpen) {
    var answered = false;
    var done = function (error, db) {
      if (answered) return;
      answered = true;
      whenOpen(error, db);
    };
    var request;
    try {
      request = indexedDB.open(databaseName, databaseVersion);
    } catch (error) {
      done(error);
      return;
    }
    request.onupgradeneeded = function () {
      var db = request.result;
      var store = db.objectStoreNames.contains(storeName)
          ? request.transaction.objectStore(storeName) : db.createObjectStore(storeName);
      if (!store.indexNames.contains("timestamp")) store.createIndex("timestamp", "timestamp", { unique: false });
    };
    request.onsuccess = function () { done(null, request.result); };
    request.onerror = function () { done(request.error || new Error("the database did not open")); };
    request.onblocked = function () { done(new Error("another tab holds an older copy of the saved data open")); };
  }

  // Why an entry cannot be read into the folder, or "" when it can.
  function faultOf(key, value) {
    if (typeof key !== "string") return "its key is not a path";
    if (key !== folder && key.indexOf(folder + "/") !== 0) return "it lies outside the game's folder " + folder;
    if (value === null || typeof value !== "object") return "it holds no file";
    if (typeof value.mode !== "number") return "it has no mode";
    var type = typeOf(value.mode);
    if (type === kFolderMode) return "";
    if (type !== kFileMode) return "it is neither a file nor a folder";
    if (!(value.contents instanceof Uint8Array)) return "its contents are not bytes";
    return "";
  }

  function utcStamp() {
    return new Date().toISOString().replace(/[:.]/g, "-");
  }

  // Moves the entries `keys` of `store` to "set-aside/<time>/<key>", values untouched.
  function setAside(store, entries, stamp, reason) {
    entries.forEach(function (entry) {
      var asideKey = asidePrefix + stamp + "/" + String(entry.key).replace(/^\/+/, "");
      store.put(entry.value, asideKey);
      store.delete(entry.key);
      console.error("Tavlon: saved data \"" + String(entry.key) + "\" was set aside as \"" + asideKey +
                    "\": " + (reason || entry.fault) + "; the rest is read");
    });
  }

  // Every entry of the store, as { key, value }.
  function readAll(db, done) {
    var entries = [];
    var transaction = db.transaction([storeName], "readonly");
    var cursor = transaction.objectStore(storeName).openCursor();
    cursor.onsuccess = function () {
      var c = cursor.result;
      if (!c) return;
      entries.push({ key: c.key, value: c.value });
      c.continue();
    };
    transaction.oncomplete = function () { done(null, entries); };
    transaction.onerror = function () { done(transaction.error); };
  }

  function makeFolders(path) {
    var parts = path.split("/").filter(Boolean);
    var at = "";
    for (var i = 0; i < parts.length; ++i) {
      at += "/" + parts[i];
      var node = FS.analyzePath(at);
      if (!node.exists) FS.mkdir(at);
      else if (!FS.isDir(node.object.mode)) throw new Error(at + " is a file where a folder belongs");
    }
  }

  // Writes the usable entries into the folder; an entry that still cannot be made (a file
  // where its folder belongs) is returned to be set aside.
  function writeIntoFolder(entries) {
    var unusable = [];
    // Folders first, shortest paths first, so files find them.
    entries.sort(function (a, b) {
      var fa = typeOf(a.value.mode) === kFolderMode ? 0 : 1;
      var fb = typeOf(b.value.mode) === kFolderMode ? 0 : 1;
      return fa - fb || a.key.length - b.key.length;
    });
    entries.forEach(function (entry) {
      try {
        if (typeOf(entry.value.mode) === kFolderMode) {
          makeFolders(entry.key);
          stored[entry.key] = -1; // written again with the folder's own time at the first copy
        } else {
          makeFolders(entry.key.substring(0, entry.key.lastIndexOf("/")));
          FS.writeFile(entry.key, entry.value.contents);
          stored[entry.key] = FS.stat(entry.key).mtime.getTime();
        }
      } catch (error) {
        entry.fault = "it cannot be made in the folder (" + error.message + ")";
        unusable.push(entry);
      }
    });
    return unusable;
  }

  function readBack() {
    FS.mkdir(folder);
    if (typeof indexedDB === "undefined") {
      console.error("Tavlon: no saved data in this browser; progress lasts until the page closes");
      return;
    }
    addRunDependency("tavlon-saved-data");
    var finish = function (error) {
      if (error) console.error("Tavlon: saved progress could not be read (" + error + "); progress lasts until the page closes");
      removeRunDependency("tavlon-saved-data");
    };
    openDatabase(function (error, db) {
      if (error) return finish(error);
      readAll(db, function (error, entries) {
        if (error) return finish(error);
        var usable = [];
        var faulty = [];
        entries.forEach(function (entry) {
          if (typeof entry.key === "string" && entry.key.indexOf(asidePrefix) === 0) return;
          entry.fault = faultOf(entry.key, entry.value);
          (entry.fault ? faulty : usable).push(entry);
        });
        faulty = faulty.concat(writeIntoFolder(usable));
        database = db;
        if (faulty.length === 0) return finish(null);
        var transaction = db.transaction([storeName], "readwrite");
        setAside(transaction.objectStore(storeName), faulty, utcStamp());
        transaction.oncomplete = function () { finish(null); };
        transaction.onerror = function () { finish(transaction.error); };
      });
    });
  }

  // Every file and folder under the folder, as path -> stat.
  function walk(path, out) {
    FS.readdir(path).forEach(function (name) {
      if (name === "." || name === "..") return;
      var child = path + "/" + name;
      var stat = FS.stat(child);
      out[child] = stat;
      if (FS.isDir(stat.mode)) walk(child, out);
    });
    return out;
  }

  function copyOut() {
    if (!database) return;
    if (copying) {
      copyAgain = true;
      return;
    }
    copying = true;
    copyAgain = false;
    var now;
    try {
      now = walk(folder, {});
    } catch (error) {
      copying = false;
      console.error("Tavlon: progress could not be saved in the browser: " + error);
      return;
    }
    // A change within this very millisecond may carry the time copied now: such a file is
    // copied again next time.
    var startedAt = Date.now();
    var written = {};
    var transaction = database.transaction([storeName], "readwrite");
    var store = transaction.objectStore(storeName);
    Object.keys(now).forEach(function (path) {
      var stat = now[path];
      var time = stat.mtime.getTime();
      if (stored[path] === time) return;
      var value = { timestamp: stat.mtime, mode: stat.mode };
      if (!FS.isDir(stat.mode)) value.contents = FS.readFile(path);
      store.put(value, path);
      written[path] = time < startedAt ? time : -1;
    });
    Object.keys(stored).forEach(function (path) {
      if (!(path in now)) store.delete(path);
    });
    transaction.oncomplete = function () {
      Object.keys(stored).forEach(function (path) {
        if (!(path in now)) delete stored[path];
      });
      Object.keys(written).forEach(function (path) { stored[path] = written[path]; });
      copying = false;
      if (copyAgain) copyOut();
    };
    transaction.onerror = transaction.onabort = function () {
      copying = false;
      console.error("Tavlon: progress could not be saved in the browser: " + transaction.error);
      if (copyAgain) copyOut();
    };
  }

  // The game cannot use its preference file at `path`: `sentence` says why to the player, and
  // "Start afresh" sets the file (or the folder in its place) aside and starts the game anew.
  function offerFreshStart(sentence, path) {
    var screen = document.createElement("div");
    screen.id = "fresh-start";
    screen.setAttribute("role", "alertdialog");
    screen.setAttribute("aria-labelledby", "fresh-start-title");
    screen.setAttribute("aria-describedby", "fresh-start-text");
    screen.innerHTML =
        '<h1 id="fresh-start-title">Your saved progress cannot be used</h1>' +
        '<p id="fresh-start-text"></p>' +
        '<p>Starting afresh keeps the old data aside in this browser; nothing is deleted.</p>' +
        '<button type="button">Start afresh</button>';
    screen.querySelector("#fresh-start-text").textContent = sentence;
    var button = screen.querySelector("button");
    button.addEventListener("click", function () {
      button.disabled = true;
      var reload = function () { location.reload(); };
      if (!database) return reload();
      readAll(database, function (error, entries) {
        if (error) return reload();
        var old = entries.filter(function (entry) {
          return entry.key === path || (typeof entry.key === "string" && entry.key.indexOf(path + "/") === 0);
        });
        var transaction = database.transaction([storeName], "readwrite");
        setAside(transaction.objectStore(storeName), old, utcStamp(), "the player started afresh");
        transaction.oncomplete = transaction.onerror = reload;
      });
    });
    document.body.appendChild(screen);
    button.focus();
  }

  Module["userDataChanged"] = copyOut;
  Module["offerFreshStart"] = offerFreshStart;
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
