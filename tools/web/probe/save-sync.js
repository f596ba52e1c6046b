// Keeps /save in the browser's IndexedDB. It is read in before main() runs;
// after a change it is written back on the next tick of a one-second timer,
// and at once when the page is hidden (a phone may kill a hidden page
// without unloading it). ?syncEveryMs=N in the address changes the timer.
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

Module.saveSync = (function () {
  var changes = 0, written = 0, busy = false, again = false, waiters = [];
  function flush() {
    if (busy) { again = true; return; }
    if (written === changes) return;
    var target = changes;
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('save: write failed', err);
      else written = target;
      if (written === changes) waiters.splice(0).forEach(function (w) { w(); });
      if (again) { again = false; flush(); }
    });
  }
  var every = Number(new URLSearchParams(location.search).get('syncEveryMs')) || 1000;
  setInterval(flush, every);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') flush();
  });
  window.addEventListener('pagehide', flush);
  return {
    changed: function () { changes++; },
    pending: function () { return changes - written; },
    // Resolves once every change so far is in IndexedDB.
    flushed: function () {
      return new Promise(function (resolve) {
        if (written === changes) resolve(); else { waiters.push(resolve); flush(); }
      });
    },
  };
})();
