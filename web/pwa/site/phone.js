// Phone manners: the sound comes back after the first touch and whenever the page comes back, and
// the screen stays awake while a level is played (where the browser offers a wake lock).
'use strict';
(function () {
  const state = window.popcomb;
  state.screenAwake = false;

  function resumeAudio() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) document.addEventListener(type, resumeAudio, true);

  // The game shows its top banner exactly while a level is played; a win ends it (a loss offers to
  // play on, so it keeps the screen on until the player leaves or starts again).
  let levelRunning = false;
  let lock = null;
  async function keepAwake() {
    if (!levelRunning || lock || document.hidden || !navigator.wakeLock) return;
    try {
      lock = await navigator.wakeLock.request('screen');
      state.screenAwake = true;
      lock.addEventListener('release', () => {
        lock = null;
        state.screenAwake = false;
      });
      if (!levelRunning) lock.release();
    } catch (error) {
      lock = null; // refused (battery saver, no permission): the screen may dim as usual
    }
  }
  function letSleep() {
    if (lock) lock.release();
  }
  // state.onMenu: the main menu's scene is up (its banner shows at the bottom); false from the help
  // pages before a level and in a level. Others follow it through state.sceneWatchers.
  state.onMenu = false;
  state.sceneWatchers = state.sceneWatchers || [];
  function setOnMenu(onMenu) {
    if (state.onMenu === onMenu) return;
    state.onMenu = onMenu;
    for (const watcher of state.sceneWatchers) watcher();
  }
  function watchLevel(line) {
    if (line.includes('banner at the top')) {
      levelRunning = true;
      setOnMenu(false);
      keepAwake();
    } else if (line.includes('banner at the bottom') || line.includes('banner hidden') || line.includes('game win')) {
      levelRunning = false;
      if (!line.includes('game win')) setOnMenu(line.includes('banner at the bottom'));
      letSleep();
    }
  }
  for (const name of ['print', 'printErr']) {
    const write = Module[name];
    Module[name] = (line) => {
      watchLevel(line);
      write(line);
    };
  }

  function cameBack() {
    if (document.hidden) return;
    resumeAudio();
    keepAwake();
  }
  document.addEventListener('visibilitychange', cameBack);
  window.addEventListener('pageshow', cameBack);
})();
