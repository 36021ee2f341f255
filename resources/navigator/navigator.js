// Hover state of the process boxes and the page height of the main table.
function changeImageState(img, hot) {
    if (hot) { img.className = "menuImage hot"; } else { img.className = "menuImage"; }
}
function setFullHeight(id) {
    var t = document.getElementById(id);
    if (!t) { return; }
    var h = (window.innerHeight || document.documentElement.clientHeight) - t.offsetTop;
    if (h > 0) { t.style.height = h + "px"; }
}
