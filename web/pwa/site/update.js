// New builds while the game stays open: the offline worker installs a new build in the background
// (checked at start, whenever the page comes back and every hour); once it waits, a notice on the
// main menu offers it, and a tap switches to it and restarts the page. The notice never shows inside
// a level, so a level in progress is never cut short. window.popcomb.updateReady tells tests.
'use strict';
(function () {
  if (!('serviceWorker' in navigator)) return;
  const state = window.popcomb;
  const notice = document.getElementById('update');
  const CHECK_EVERY_MS = 60 * 60 * 1000;
  state.updateReady = false;
  let waiting = null;
  let switching = false;

  function refresh() {
    notice.hidden = !waiting || !state.onMenu || switching || Boolean(state.stopped);
  }

  function offer(registration) {
    // With no controller this is the first install: nothing older runs.
    if (!registration.waiting || !navigator.serviceWorker.controller) return;
    waiting = registration.waiting;
    state.updateReady = true;
    refresh();
  }

  function watch(registration) {
    const follow = () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener('statechange', () => worker.state === 'installed' && offer(registration));
    };
    registration.addEventListener('updatefound', follow);
    follow();
    offer(registration);
    const check = () => registration.update().catch(() => {});
    setInterval(check, CHECK_EVERY_MS);
    document.addEventListener('visibilitychange', () => document.hidden || check());
  }

  // The saved data reaches IndexedDB after each frame that wrote it; the switch waits for that.
  function saved() {
    return new Promise((resolve) => {
      const poll = () => (state.syncing ? setTimeout(poll, 20) : resolve());
      poll();
    });
  }

  notice.addEventListener('click', () => {
    if (!waiting || !state.onMenu || switching) return;
    switching = true;
    refresh();
    navigator.serviceWorker.addEventListener('controllerchange', () => location.reload());
    saved().then(() => waiting.postMessage({ popcomb: 'switch' }));
  });

  state.sceneWatchers = state.sceneWatchers || [];
  state.sceneWatchers.push(refresh);
  navigator.serviceWorker.ready.then((registration) => navigator.serviceWorker.getRegistration().then((r) => watch(r || registration)));
})();
