// Starts the program: downloads its code and data pack with a progress bar (a failed download says
// so and offers a retry), hands both to the runtime, and once the game draws its first frame,
// hides the bar and registers the offline worker.
// window.popcombLoading tells tests and the benchmark how far it got.
'use strict';
(function () {
  const build = self.popcombBuild;
  const box = document.getElementById('loading');
  const fill = box.querySelector('.fill');
  const parts = [build.program['popcomb.wasm'], build.program['popcomb.data']].map((file) => ({
    url: file.url,
    size: file.size,
    loaded: 0,
    bytes: null,
  }));
  const total = parts.reduce((sum, part) => sum + part.size, 0);
  const state = (window.popcombLoading = { build: build.hash, loaded: 0, total, phase: 'downloading' });

  const failures = {
    failed: 'The game could not be downloaded. Check the connection and try again.',
    broken: 'The game could not start. Try again.',
    stopped: 'The game stopped. Try again.',
  };
  function show(phase) {
    state.phase = phase;
    if (failures[phase]) box.querySelector('.failure').textContent = failures[phase];
    box.dataset.phase = phase;
    box.hidden = phase === 'done';
  }

  function progress() {
    state.loaded = parts.reduce((sum, part) => sum + part.loaded, 0);
    fill.style.width = ((100 * state.loaded) / total).toFixed(1) + '%';
    box.setAttribute('aria-valuenow', Math.round((100 * state.loaded) / total));
  }

  async function download(part) {
    if (part.bytes) return;
    part.loaded = 0;
    const response = await fetch(part.url);
    if (!response.ok) throw new Error(part.url + ': ' + response.status + ' ' + response.statusText);
    const bytes = new Uint8Array(part.size);
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (part.loaded + value.length > part.size) throw new Error(part.url + ': longer than built');
      bytes.set(value, part.loaded);
      part.loaded += value.length;
      progress();
    }
    if (part.loaded !== part.size) throw new Error(part.url + ': cut off at ' + part.loaded + ' bytes');
    part.bytes = bytes;
  }

  function failed(error) {
    console.warn('popcomb: the game could not be downloaded:', error.message || error);
    for (const part of parts) if (!part.bytes) part.loaded = 0;
    progress();
    show('failed');
  }

  function registerWorker() {
    // Asks the browser not to evict the saved progress and the offline copy when space runs short.
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker
      .register('sw.js')
      .then((registration) => registration.update())
      .catch((error) => console.warn('popcomb: no offline copy:', error.message || error));
  }

  // The first frame drawn: the game's own loading screen takes over.
  let watching = false;
  function watchFirstFrame() {
    if (watching) return;
    watching = true;
    const frameDone = Module.popcombFrameDone;
    Module.popcombFrameDone = (...values) => {
      Module.popcombFrameDone = frameDone;
      // The runtime has its copies now.
      for (const part of parts) part.bytes = null;
      Module.wasmBinary = null;
      show('done');
      registerWorker();
      frameDone(...values);
    };
  }

  function startProgram() {
    const [wasm, data] = parts;
    Module.wasmBinary = wasm.bytes;
    Module.getPreloadedPackage = () => data.bytes.buffer;
    Module.onAbort = () => show(state.phase === 'done' ? 'stopped' : 'broken');
    watchFirstFrame();
    const script = document.createElement('script');
    script.src = build.program['popcomb.js'].url;
    script.onerror = () => {
      script.remove();
      failed(new Error(script.src + ' did not load'));
    };
    document.body.appendChild(script);
  }

  function start() {
    show('downloading');
    progress();
    Promise.allSettled(parts.map(download)).then((results) => {
      const failure = results.find((result) => result.status === 'rejected');
      if (failure) return failed(failure.reason);
      show('starting');
      startProgram();
    });
  }

  window.popcombRetry = () => (state.phase === 'failed' ? start() : location.reload());
  start();
})();
