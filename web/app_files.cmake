# The files of the browser game, as they are served from one folder. The build makes them all
# in build/web/app, the service worker keeps them for offline play, and `cmake --install` copies
# them to share/tavlon/web.
set(TAVLON_WEB_FILES
    index.html
    tavlon.js
    tavlon.wasm
    manifest.webmanifest
    icon-192.png
    icon-512.png
    favicon.ico)
