// Runs before the game starts: mounts the browser's storage (IndexedDB) at /data, where the
// sealed saves, settings and the log go, and loads what an earlier visit left there. Writes
// go back to IndexedDB shortly after they happen and when the page is hidden.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('hush-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('hush: cannot read the browser storage: ' + err);
    Module.hushStorageReady = true;
    removeRunDependency('hush-storage');
  });
});
Module.hushSyncing = false;
Module.hushSync = function (done) {
  if (!Module.hushStorageReady || Module.hushSyncing) {
    if (done) setTimeout(function () { Module.hushSync(done); }, 50);
    return;
  }
  Module.hushSyncing = true;
  FS.syncfs(false, function (err) {
    Module.hushSyncing = false;
    if (err) console.error('hush: cannot write the browser storage: ' + err);
    if (done) done(err);
  });
};
Module.postRun = Module.postRun || [];
Module.postRun.push(function () {
  setInterval(function () { Module.hushSync(); }, 1000);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module.hushSync();
  });
  window.addEventListener('pagehide', function () { Module.hushSync(); });
});

// Phone VR looks with the phone: its orientation becomes the head pose, the heading the page
// first saw being straight ahead. Where the browser offers none, the game says so.
Module.postRun.push(function () {
  var alpha0 = null;
  var seen = false;
  function angle() { return (screen.orientation && screen.orientation.angle) || window.orientation || 0; }
  if (typeof DeviceOrientationEvent === 'undefined') {
    console.log('hush: this browser offers no device orientation; the view turns by touch or mouse');
    return;
  }
  window.addEventListener('deviceorientation', function (e) {
    if (e.alpha === null || e.beta === null || e.gamma === null) return;
    if (alpha0 === null) alpha0 = e.alpha;
    if (!seen) { seen = true; console.log('hush: device orientation drives the head'); }
    Module.ccall('hush_device_orientation', null, ['number', 'number', 'number', 'number'],
                 [e.alpha - alpha0, e.beta, e.gamma, angle()]);
  });
  setTimeout(function () {
    if (!seen) console.log('hush: no device orientation reported; the view turns by touch or mouse');
  }, 3000);
});
