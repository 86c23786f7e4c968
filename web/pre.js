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
