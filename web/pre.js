// Runs inside the module before main: the player's data folder (/data) lives in the browser's
// persistent storage and is loaded before the first scene. Module.sextetSync() writes it back;
// the app calls it after every completed save.
(function () {
  // Storage that could not be read (refused, private mode, broken) is never written back: a
  // sync would replace what the browser still keeps with this run's defaults.
  var refused = false, syncing = false, again = false, failed = false;
  Module.sextetSyncs = 0;   // completed syncs, for the page's tests

  function refuse(why) {
    refused = true;
    console.warn('[warning] storage: ' + why + '; playing with defaults, nothing is kept this time');
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/data');
    try {
      FS.mount(IDBFS, {}, '/data');
    } catch (e) {
      refuse('the browser\'s storage cannot be used (' + e + ')');
      return;
    }
    addRunDependency('sextet-data');
    FS.syncfs(true, function (err) {
      if (err) refuse('the saved data could not be loaded (' + err + ')');
      removeRunDependency('sextet-data');
    });
  });

  Module.sextetSync = function () {
    if (refused) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // One line per run of failures (storage full or refused); the game plays on.
      if (err && !failed) console.warn('[warning] storage: a save could not reach the browser\'s storage (' + err + ')');
      failed = !!err;
      if (!err) Module.sextetSyncs++;
      if (again) { again = false; Module.sextetSync(); }
    });
  };
  // Whether every save so far has reached the browser's storage or failed to.
  Module.sextetSyncIdle = function () { return !syncing && !again; };
})();
