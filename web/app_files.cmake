# The files of the browser game, as they are served from one folder. The build makes them all
# in build/web/app, the service worker keeps them for offline play, and `cmake --install` copies
# them to share/tavlon/web.
#
# The icons are painted by the game (`tavlon icons web/icons`) and kept in web/icons, as the
# web build cannot run the painter; the build copies them.
set(TAVLON_WEB_ICONS
    icon-192.png
    icon-512.png
    icon-512-maskable.png
    favicon.ico)
set(TAVLON_WEB_FILES
    index.html
    tavlon.js
    tavlon.wasm
    manifest.webmanifest
    ${TAVLON_WEB_ICONS})
# What the service worker keeps for offline play: the files the page loads. The large icons
# are the browser's, fetched when the game is installed, and would only add to a first visit.
set(TAVLON_WEB_KEPT_FILES
    index.html
    tavlon.js
    tavlon.wasm
    manifest.webmanifest
    icon-192.png
    favicon.ico)
