// The page around the game: fits the canvas to the screen, runs the mute and full-screen
// buttons and the status line, makes sure only one tab plays on the save, then loads the game
// (index.js) and the worker that keeps it playable offline.
'use strict';

(function () {
  // One tab at a time plays on the save; the lock carries the save key's name.
  const SaveLockName = 'purrholm_savedata_0';
  // A reloading tab's old page gives the save up within this time.
  const ReloadWaitMs = 2000;
  // Where the Web Locks API is missing, tabs ask each other over a channel, wait this long for
  // an answer, and a waiting tab asks again this often.
  const ChannelAnswerMs = 250;
  const ChannelAskAgainMs = 2000;
  const WorkerFile = 'service_worker.js';

  const canvas = document.getElementById('canvas');
  const below = document.getElementById('below');
  const statusLine = document.getElementById('status');
  const muteButton = document.getElementById('mute');
  const fullscreenButton = document.getElementById('fullscreen');
  const elsewhereNotice = document.getElementById('elsewhere');

  // The status line shows the most important of: the game stopped, the last save failed,
  // what the game itself has to say (its notices: the saved cat, the save), the game is loading.
  const status = { stopped: '', saveFailure: '', notices: '', loading: true };

  function showStatus() {
    statusLine.textContent = status.stopped || status.saveFailure || status.notices
      || (status.loading ? 'Loading…' : '');
  }

  // The picture is scaled by the largest whole number of device pixels that fits above the
  // controls, and placed on whole device pixels, so every game pixel is a square of equal
  // size. A screen too small even for one device pixel per game pixel gets the largest picture
  // that fits, still without smoothing.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const viewWidth = document.documentElement.clientWidth;
    const viewHeight = document.documentElement.clientHeight;
    const roomHeight = Math.max(0, viewHeight - below.offsetHeight);
    const fit = Math.min(viewWidth * ratio / canvas.width, roomHeight * ratio / canvas.height);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    const width = Math.max(1, Math.floor(canvas.width * scale)) / ratio;
    const height = Math.max(1, Math.floor(canvas.height * scale)) / ratio;
    const step = wholePixelStep(ratio);
    const left = Math.max(0, Math.floor((viewWidth - width) / 2 / step) * step);
    const top = Math.max(0, Math.floor((roomHeight - height) / 2 / step) * step);
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.style.left = `${left}px`;
    canvas.style.top = `${top}px`;
    below.style.top = `${top + height}px`;
  }

  // The smallest whole number of CSS pixels that is a whole number of device pixels too
  // (1 at ratios 1, 2 and 3; 2 at 1.5; 4 at 1.25). Browsers place boxes at fractions of a
  // pixel each in their own way, so the canvas goes only where both are whole.
  function wholePixelStep(ratio) {
    for (let step = 1; step <= 16; step++) {
      if (Math.abs(step * ratio - Math.round(step * ratio)) < 1e-6) return step;
    }
    return 1;
  }

  // A change of the device pixel ratio (zoom, a move to another screen) resizes nothing.
  function watchPixelRatio() {
    const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    query.addEventListener('change', () => {
      fitCanvas();
      watchPixelRatio();
    }, { once: true });
  }

  function watchLayout() {
    fitCanvas();
    window.addEventListener('resize', fitCanvas);
    window.addEventListener('orientationchange', fitCanvas);
    if (typeof ResizeObserver === 'function') new ResizeObserver(fitCanvas).observe(below);
    if (window.matchMedia) watchPixelRatio();
  }

  // Buttons are for the mouse and for Tab and Enter; a click leaves the keys to the game.
  function keepFocusOffButtons(button) {
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }

  function setUpMuteButton() {
    keepFocusOffButtons(muteButton);
    muteButton.addEventListener('click', () => {
      Module.muted = !Module.muted;
      const label = Module.muted ? 'Sound on' : 'Sound off';
      muteButton.setAttribute('aria-pressed', String(Module.muted));
      muteButton.setAttribute('aria-label', label);
      muteButton.title = label;
      muteButton.querySelector('.on').toggleAttribute('hidden', Module.muted);
      muteButton.querySelector('.off').toggleAttribute('hidden', !Module.muted);
    });
  }

  function fullscreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  function setUpFullscreenButton() {
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    const leave = document.exitFullscreen || document.webkitExitFullscreen;
    const enabled = document.fullscreenEnabled !== undefined ? document.fullscreenEnabled
      : document.webkitFullscreenEnabled;
    if (!enter || !leave || !enabled) return;
    fullscreenButton.hidden = false;
    keepFocusOffButtons(fullscreenButton);
    fullscreenButton.addEventListener('click', () => {
      const done = fullscreenElement() ? leave.call(document) : enter.call(root);
      if (done && done.catch) done.catch(() => {});  // refused: the page stays as it is
    });
    const show = () => {
      const full = fullscreenElement() !== null;
      const label = full ? 'Leave full screen' : 'Full screen';
      fullscreenButton.setAttribute('aria-label', label);
      fullscreenButton.title = label;
      fullscreenButton.querySelector('.enter').toggleAttribute('hidden', full);
      fullscreenButton.querySelector('.leave').toggleAttribute('hidden', !full);
      fitCanvas();
    };
    document.addEventListener('fullscreenchange', show);
    document.addEventListener('webkitfullscreenchange', show);
  }

  function describeSaveFailure(error) {
    if (error && error.name === 'QuotaExceededError') {
      return 'Not saved: the browser’s storage for this page is full.';
    }
    return 'Not saved: the browser does not let this page store data.';
  }

  // The game's own hooks: see web_glue.js.
  window.Module = {
    canvas,
    muted: false,
    fitCanvas,
    onSaveResult(error) {
      status.saveFailure = error ? describeSaveFailure(error) : '';
      showStatus();
    },
    onNotices(lines) {
      status.notices = lines;
      showStatus();
    },
    setStatus(text) {
      status.loading = Boolean(text);
      showStatus();
    },
    monitorRunDependencies(left) {
      status.loading = left > 0;
      showStatus();
    },
    onRuntimeInitialized() {
      performance.mark('purrholm-runtime-ready');
    },
    // The page has all it needs once it shows a frame; only then may the worker fetch.
    onFirstFrame() {
      keepOfflineCopy();
    },
    onAbort() {
      status.stopped = 'The game stopped. The browser console says why.';
      showStatus();
    },
    onExit(code) {
      if (code === 0) return;
      status.stopped = 'The game could not start. The browser console says why.';
      showStatus();
    },
  };

  // Browsers may clear a site's storage when space runs short, unless it is marked
  // persistent. Some ask the player, so ask once the player has done something.
  function askForPersistenceOnFirstGesture() {
    const gestures = ['pointerdown', 'keydown'];
    const ask = () => {
      gestures.forEach((type) => window.removeEventListener(type, ask, true));
      const storage = navigator.storage;
      if (!storage || typeof storage.persist !== 'function') return;
      storage.persist().then(
        (granted) => console.log(`persistent storage: ${granted ? 'granted' : 'refused'}`),
        (error) => console.log(`persistent storage: refused (${error && error.name})`));
    };
    gestures.forEach((type) => window.addEventListener(type, ask, true));
  }

  let started = false;
  function startGame() {
    if (started) return;
    started = true;
    performance.mark('purrholm-save-claimed');
    elsewhereNotice.hidden = true;
    status.loading = true;
    showStatus();
    askForPersistenceOnFirstGesture();
    const script = document.createElement('script');
    script.src = 'index.js';
    script.onerror = () => {
      status.stopped = 'The game could not be loaded. Check the connection and reload.';
      showStatus();
    };
    document.body.appendChild(script);
  }

  function showPlayingElsewhere() {
    status.loading = false;
    showStatus();
    elsewhereNotice.hidden = false;
  }

  // The lock is held until the page goes away. A second tab waits a moment, since a reload's
  // old page may still hold it, then says where the game is and goes on waiting: it starts
  // the game once the other tab closes.
  function claimSaveWithLocks() {
    const locks = navigator.locks;
    const play = () => {
      startGame();
      return new Promise(() => {});
    };
    locks.request(SaveLockName, { ifAvailable: true }, (lock) => {
      if (lock) return play();
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), ReloadWaitMs);
      locks.request(SaveLockName, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        return play();
      }).catch(() => {
        showPlayingElsewhere();
        locks.request(SaveLockName, play);
      });
      return null;
    });
  }

  // Without Web Locks: a tab asks the others and plays unless one answers that it plays (or
  // asked first). A tab that plays says so when it goes away; waiting tabs ask again then, and
  // every little while in case the playing tab went without a word.
  function claimSaveWithChannel() {
    const channel = new BroadcastChannel(SaveLockName);
    const me = { id: Math.random(), at: 0 };
    let state = 'asking';
    const askedBefore = (a, b) => a.at < b.at || (a.at === b.at && a.id < b.id);
    const ask = () => {
      state = 'asking';
      me.at = performance.timeOrigin + performance.now();
      channel.postMessage({ type: 'ask', id: me.id, at: me.at });
      setTimeout(() => {
        if (state !== 'asking') return;
        state = 'playing';
        startGame();
      }, ChannelAnswerMs);
    };
    channel.onmessage = ({ data }) => {
      if (data.type === 'ask') {
        if (state === 'playing' || (state === 'asking' && askedBefore(me, data))) {
          channel.postMessage({ type: 'taken' });
        }
      } else if (data.type === 'taken' && state === 'asking') {
        state = 'waiting';
        showPlayingElsewhere();
        setTimeout(() => {
          if (state === 'waiting') ask();
        }, ChannelAskAgainMs);
      } else if (data.type === 'released' && state === 'waiting') {
        ask();
      }
    };
    window.addEventListener('pagehide', () => {
      if (state === 'playing') channel.postMessage({ type: 'released' });
    });
    ask();
  }

  function claimSave() {
    if (navigator.locks && typeof navigator.locks.request === 'function') {
      claimSaveWithLocks();
    } else if (typeof BroadcastChannel === 'function') {
      claimSaveWithChannel();
    } else {
      startGame();
    }
  }

  // The offline copy: the worker keeps the game's files as one set per build. A new build's
  // set waits until this page has loaded all it needs, so no page mixes two builds' files.
  function keepOfflineCopy() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register(WorkerFile, { updateViaCache: 'none' }).then((registration) => {
      const activate = () => {
        if (registration.waiting) registration.waiting.postMessage('activate');
      };
      activate();
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker.addEventListener('statechange', () => {
          if (worker.state === 'installed') activate();
        });
      });
    }, (error) => console.log(`offline copy: ${error.message}`));
  }

  // A page brought back from the browser's back-forward cache holds an old game: start over.
  window.addEventListener('pageshow', (event) => {
    if (event.persisted) window.location.reload();
  });

  watchLayout();
  setUpMuteButton();
  setUpFullscreenButton();
  showStatus();
  claimSave();
})();
