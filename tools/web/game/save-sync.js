// Keeps /save (the game's SQLite file) in the browser's IndexedDB. It is read
// in before main() runs, copied back every second (only files that changed
// are written), and at once when the page is hidden or left: a phone may
// kill a hidden page without unloading it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('save-load');
  FS.syncfs(true, function (err) {
    if (err) console.error('save: load failed', err);
    removeRunDependency('save-load');
  });
});

// The page only: this file is also read by the workers that run the threads.
Module.saveSync = typeof document === 'undefined' ? null : (function () {
  var busy = false, again = false, syncs = 0, waiters = [];
  function flush(now) {
    if (typeof FS === 'undefined' || !Module.calledRun) return;
    if (now && Module._ironarm_save_now) Module._ironarm_save_now();
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('save: write failed', err);
      else syncs++;
      waiters.splice(0).forEach(function (w) { w(); });
      if (again) { again = false; flush(false); }
    });
  }
  // ?syncEveryMs=N changes the timer (the test of the hide path sets it long).
  var every = Number(new URLSearchParams(location.search).get('syncEveryMs')) || 1000;
  setInterval(function () { flush(false); }, every);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush(true);
  });
  window.addEventListener('pagehide', function () { flush(true); });
  return {
    syncs: function () { return syncs; },
    // Resolves once the save as it is now is in IndexedDB.
    flushed: function () {
      return new Promise(function (resolve) { waiters.push(resolve); flush(true); });
    },
  };
})();
