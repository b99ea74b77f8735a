// Runs inside the module before main: the player's data folder (/data) lives in the browser's
// persistent storage and is loaded before the first scene. Module.sextetSync() writes it back;
// the app calls it after every completed save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    console.warn('[warning] storage: the browser\'s storage cannot be used (' + e + '); nothing will be kept');
    return;
  }
  addRunDependency('sextet-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('[warning] storage: the saved data could not be loaded (' + err + '); playing with defaults');
    removeRunDependency('sextet-data');
  });
});

(function () {
  var syncing = false, again = false, failed = false;
  Module.sextetSync = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      // One line per run of failures (storage full or refused); the game plays on.
      if (err && !failed) console.warn('[warning] storage: a save could not reach the browser\'s storage (' + err + ')');
      failed = !!err;
      if (again) { again = false; Module.sextetSync(); }
      else if (Module.sextetSynced) Module.sextetSynced(!err);
    });
  };
})();
