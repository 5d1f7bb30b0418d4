.pragma library

// The maker's web site and the shared folder of video-overlay documents, opened in the
// system browser by the About and Video Overlay menus.
var site = "https://www.jol.tech"
var videoOverlayDocs = "https://www.jol.tech/repository/video-overlay"

function page(path) {
    return site + path
}
