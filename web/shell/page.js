// The page around the game: canvas size, input, the saved data folder and the host's services.
// URL parameters become the program's flags: seed, input (the URL of an input script), frames,
// level (W:L), language, size (WxH, a fixed backing store instead of the viewport's), speed (frames
// per display frame in a replay, which then runs sooner but the same). A "#replay=" fragment opens a
// shared win.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const DATA_ROOT = '/data';
  const INPUT_FILE = '/input.txt';
  // A shared win opened from a link: its fragment, handed to the program as a file.
  const REPLAY_FILE = '/replay.txt';
  const replayFragment = location.hash.startsWith('#replay=') ? location.hash : '';
  // Backing-store pixels at most: a 1080 x 2340 phone screen, so memory stays in budget.
  const MAX_BACKING_PIXELS = 1080 * 2340;

  // A URL parameter the program would refuse, or that could reach the visitor's saved data, is
  // dropped with one line on the page; the game starts without it.
  const problems = [];
  function refuse(name, why) {
    const value = params.get(name);
    problems.push('?' + name + '=' + (value.length > 60 ? value.slice(0, 60) + '…' : value) + ': ' + why);
    params.delete(name);
  }
  const PARAMETER_FORMS = {
    seed: [/^-?\d{1,18}$/, 'not a whole number'],
    frames: [/^\d{1,9}$/, 'not a number of frames'],
    level: [/^[12]:(?:[1-9]\d?|[12]\d\d|300)$/, 'not a level (1:1 to 2:300)'],
    language: [/^[A-Za-z_.-]{1,16}$/, 'not a language code'],
    speed: [/^[1-9]\d{0,3}$/, 'not a number of frames'],
    size: [/^[1-9]\d{0,4}x[1-9]\d{0,4}$/, 'not WIDTHxHEIGHT'],
  };
  for (const [name, [form, why]] of Object.entries(PARAMETER_FORMS)) {
    if (params.has(name) && !form.test(params.get(name))) refuse(name, why);
  }
  if (params.has('size') && params.get('size').split('x').reduce((a, b) => a * b) > MAX_BACKING_PIXELS)
    refuse('size', 'more than ' + MAX_BACKING_PIXELS + ' pixels');
  if (params.has('input')) {
    // A script is run only from this site; a link must not bring one of its own.
    let script = null;
    try {
      script = new URL(params.get('input'), location.href);
    } catch (error) {}
    const fromThisSite = script && script.origin === location.origin && /^https?:$/.test(script.protocol);
    if (!fromThisSite) refuse('input', 'scripts come from this site only');
  }
  // A replay plays on a data folder in memory: it never reads or writes the visitor's saved game.
  let replaying = params.has('input');

  function showProblems() {
    const box = document.getElementById('problems');
    if (!box || problems.length === 0) return;
    box.replaceChildren(...problems.map((line) => Object.assign(document.createElement('p'), { textContent: line })));
    box.hidden = false;
    // They stay until the player first touches the game.
    canvas.addEventListener('pointerdown', () => (box.hidden = true), { once: true });
  }
  showProblems();

  // What tests and the benchmark read.
  const state = (window.popcomb = {
    sceneTimes: [],
    stopped: null,
    frames: 0,
    steps: 0,
    // Time spent in the program's frames (logic and drawing calls), for the benchmark.
    busyMs: 0,
    syncs: 0,
    syncing: false,
    logs: [],
    problems,
  });

  function fixedSize() {
    const match = /^(\d+)x(\d+)$/.exec(params.get('size') || '');
    return match ? [Number(match[1]), Number(match[2])] : null;
  }

  function backingSize() {
    const fixed = fixedSize();
    if (fixed) return fixed;
    // The canvas keeps out of notches (safe-area insets), so its own size counts, not the window's.
    const width = Math.max(1, canvas.clientWidth || window.innerWidth);
    const height = Math.max(1, canvas.clientHeight || window.innerHeight);
    const ratio = Math.min(window.devicePixelRatio || 1, Math.sqrt(MAX_BACKING_PIXELS / (width * height)));
    return [Math.round(width * ratio), Math.round(height * ratio)];
  }

  function programArguments() {
    const [width, height] = backingSize();
    const args = ['--data-dir', DATA_ROOT, '--size', width + 'x' + height];
    for (const name of ['seed', 'frames', 'level', 'language']) {
      if (params.has(name)) args.push('--' + name, params.get(name));
    }
    // A scripted input is a replay: the program runs it as its headless desktop build would.
    if (params.has('input')) args.push('--headless', '--input', INPUT_FILE);
    if (replayFragment) args.push('--replay', REPLAY_FILE);
    return args;
  }

  function writeReplay() {
    if (replayFragment) Module.FS.writeFile(REPLAY_FILE, replayFragment);
  }

  // The page's own address, without its parameters and fragment.
  function ownAddress() {
    return location.origin + location.pathname;
  }

  function call(name, ...values) {
    const fn = Module['_' + name];
    if (fn && !state.stopped) fn(...values);
  }

  // The data folder lives in IndexedDB; it is loaded before the program starts.
  function mountData() {
    Module.FS.mkdir(DATA_ROOT);
    if (!replaying) mountSavedData();
  }

  function mountSavedData() {
    Module.FS.mount(Module.IDBFS, {}, DATA_ROOT);
    Module.addRunDependency('popcomb-data');
    Module.FS.syncfs(true, (error) => {
      if (error) console.warn('popcomb: the saved data could not be read', error);
      Module.removeRunDependency('popcomb-data');
    });
  }

  function fetchInput() {
    if (!params.has('input')) return;
    Module.addRunDependency('popcomb-input');
    fetch(params.get('input'))
      .then((response) => {
        if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
        return response.text();
      })
      .then((text) => Module.FS.writeFile(INPUT_FILE, text))
      .catch((error) => {
        console.warn('popcomb: the input script could not be fetched:', error.message);
        refuse('input', 'the script could not be fetched (' + error.message + ')');
        showProblems();
        // The program reads its flags when it starts, from this same list: it plays without the script.
        const args = Module.arguments;
        args.splice(args.indexOf('--headless'), 1);
        args.splice(args.indexOf('--input'), 2);
        replaying = false;
        mountSavedData();
      })
      .finally(() => Module.removeRunDependency('popcomb-input'));
  }

  // Copies of the data folder to IndexedDB; one runs at a time, a request meanwhile runs after it.
  let syncAgain = false;
  function sync() {
    if (replaying) return;
    if (state.syncing) {
      syncAgain = true;
      return;
    }
    state.syncing = true;
    Module.FS.syncfs(false, (error) => {
      state.syncing = false;
      if (error) console.warn('popcomb: the data could not be saved', error);
      if (syncAgain) {
        syncAgain = false;
        sync();
      } else {
        state.syncs += 1;
      }
    });
  }

  function showNotice(text) {
    const notice = document.getElementById('notice');
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => (notice.hidden = true), 2500);
  }

  // `fragment` ("" or "#replay=...") follows the page's own address.
  function share(text, fragment) {
    const url = ownAddress() + fragment;
    const copy = () =>
      navigator.clipboard
        .writeText(text + ' ' + url)
        .then(() => showNotice('Copied to the clipboard'))
        .catch(() => showNotice(text + ' ' + url));
    if (navigator.share) {
      navigator.share({ title: 'Popcomb', text, url }).catch((error) => {
        if (error.name !== 'AbortError') copy();
      });
    } else if (navigator.clipboard) {
      copy();
    } else {
      showNotice(text + ' ' + url);
    }
  }

  function showLeaderboard(world1, world2) {
    document.getElementById('board0').textContent = String(world1);
    document.getElementById('board1').textContent = String(world2);
    document.getElementById('leaderboard').hidden = false;
  }

  // Entries of the tab's history before the page's own two; set when the input is installed.
  let entriesBefore = 0;
  function stopped(reason) {
    state.stopped = reason;
    if (reason !== 'ended') return;
    document.getElementById('ended').hidden = false;
    // The player quit from the main menu: the page leaves at once, as a phone's app closes. Opened
    // first in its tab (an installed app's window), it can only step back to its own first entry,
    // where the next back leaves.
    if (entriesBefore > 0) {
      history.go(-2);
    } else {
      history.back();
      window.close();
    }
  }

  function resize() {
    const [width, height] = backingSize();
    call('popcomb_resize', width, height);
  }

  // One pointer drives (the program ignores the others); positions as fractions of the canvas.
  const phases = { pointerdown: 0, pointermove: 1, pointerup: 2, pointercancel: 3 };
  function onPointer(event) {
    if (event.cancelable) event.preventDefault();
    if (event.type === 'pointerdown') canvas.setPointerCapture(event.pointerId);
    const rect = canvas.getBoundingClientRect();
    call(
      'popcomb_pointer',
      phases[event.type],
      event.pointerId,
      (event.clientX - rect.left) / rect.width,
      (event.clientY - rect.top) / rect.height
    );
  }

  function installInput() {
    for (const type of Object.keys(phases)) canvas.addEventListener(type, onPointer);
    // No click is made up from a touch of the canvas: it would land on a panel the touch just opened.
    for (const type of ['touchstart', 'touchend'])
      canvas.addEventListener(type, (event) => event.cancelable && event.preventDefault(), { passive: false });
    for (const type of ['contextmenu', 'selectstart', 'dragstart', 'gesturestart'])
      document.addEventListener(type, (event) => event.preventDefault());
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.repeat) call('popcomb_back');
    });
    // The browser's back gesture is the game's back key: an entry of our own is always on top
    // (after a reload it is already there).
    if (!history.state || history.state.popcomb !== 'game') {
      history.replaceState({ popcomb: 'page' }, '');
      history.pushState({ popcomb: 'game' }, '');
    }
    entriesBefore = history.length - 2;
    window.addEventListener('popstate', () => {
      if (state.stopped) return;
      call('popcomb_back');
      history.pushState({ popcomb: 'game' }, '');
    });
    document.addEventListener('visibilitychange', () => call('popcomb_visibility', document.hidden ? 0 : 1));
    window.addEventListener('resize', resize);
    window.addEventListener('orientationchange', resize);
    document.getElementById('leaderboard').addEventListener('click', (event) => {
      event.currentTarget.hidden = true;
    });
    document.getElementById('ended').addEventListener('click', () => location.reload());
  }

  window.Module = {
    canvas,
    arguments: programArguments(),
    preRun: [mountData, fetchInput, writeReplay],
    onRuntimeInitialized: () => {
      // Tests may place files (a fixture level) before the program starts.
      if (typeof window.popcombSetup === 'function') window.popcombSetup(Module.FS);
      if (params.has('speed')) Module._popcomb_replay_frames_per_tick(Number(params.get('speed')) || 1);
      installInput();
    },
    print: (line) => {
      state.logs.push(line);
      console.log(line);
    },
    printErr: (line) => {
      state.logs.push(line);
      console.log(line);
    },
    popcombSync: sync,
    popcombShare: share,
    popcombOpenItself: () => window.open(ownAddress(), '_blank', 'noopener'),
    popcombLeaderboard: showLeaderboard,
    popcombSceneChanged: (changes) => (state.sceneTimes[changes] = performance.now()),
    popcombStopped: stopped,
    popcombFrameDone: (steps, busyMs) => {
      state.frames += 1;
      state.steps += steps;
      state.busyMs += busyMs;
    },
  };
})();
