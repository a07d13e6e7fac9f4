// The page around the game: fits the canvas to the screen, runs the mute and full-screen
// buttons and the status line, makes sure only one tab plays on the save, then loads the game
// (index.js) and the worker that keeps it playable offline.
'use strict';

(function () {
  // The save's key in localStorage. One tab at a time plays on it, under a lock of its name.
  const SaveKey = 'purrholm_savedata_0';
  // A reloading tab's old page gives the save up within this time.
  const ReloadWaitMs = 2000;
  // Where the Web Locks API is missing, tabs ask each other over a channel, wait this long for
  // an answer, and a waiting tab asks again this often.
  const ChannelAnswerMs = 250;
  const ChannelAskAgainMs = 2000;
  const WorkerFile = 'service_worker.js';
  // The controls go beside the picture only where they have at least this many CSS pixels.
  const MinBesideWidth = 150;
  // A file larger than the desktop lets a stored save be is none of ours.
  const MaxSaveFileBytes = 16 * 1024 * 1024;

  const canvas = document.getElementById('canvas');
  const below = document.getElementById('below');
  const statusLine = document.getElementById('status');
  const muteButton = document.getElementById('mute');
  const fullscreenButton = document.getElementById('fullscreen');
  const elsewhereNotice = document.getElementById('elsewhere');
  const helpLine = document.getElementById('help');
  const retryButton = document.getElementById('retry');
  const downloadButton = document.getElementById('download-save');
  const openButton = document.getElementById('open-save');
  const saveFileInput = document.getElementById('save-file');
  const fileNote = document.getElementById('file-note');

  // The status line shows the most important of: the game stopped, what the game itself has to
  // say (its notices: a save that failed first, the saved cat), the game is loading.
  const status = { stopped: '', notices: '', loading: true };

  // The game's lines, written for its own small font, as sentences of the page: curly
  // apostrophes and a full stop at the end.
  function asPageSentences(lines) {
    return lines.split('\n').map((line) => line.replace(/'/g, '’').replace(/([^.!?…])$/, '$1.'))
      .join('\n');
  }

  // Takes the parts of the status line that changed.
  function showStatus(changed) {
    Object.assign(status, changed);
    statusLine.textContent = status.stopped || status.notices
      || (status.loading ? 'Loading…' : '');
  }

  // The picture is scaled by the largest whole number of device pixels per game pixel that
  // fits, and placed on whole device pixels, so every game pixel is a square of equal size. The
  // controls go under the picture when that costs no step of scale, else beside it in the
  // letterbox, else over the letterbox at the bottom: they never cost the picture a step. A
  // screen too small even for one device pixel per game pixel gets the largest picture that
  // fits under the controls, still without smoothing.
  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const view = { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
    const whole = pictureScale(view.width, view.height, ratio);
    placeControls('under', view.width);
    const underRoom = Math.max(0, view.height - below.offsetHeight);
    const under = pictureScale(view.width, underRoom, ratio);
    if (under >= whole || whole < 1) {
      placePicture(under, ratio, view.width, underRoom);
      below.style.left = '0px';
      below.style.top = `${Math.ceil(canvasBox.top + canvasBox.height)}px`;
      return;
    }
    placePicture(whole, ratio, view.width, view.height);
    const pictureRight = Math.ceil(canvasBox.left + canvasBox.width);
    const side = view.width - pictureRight;
    placeControls('beside', side);
    if (side >= MinBesideWidth && below.offsetHeight <= view.height) {
      below.style.left = `${pictureRight}px`;
      below.style.top = `${Math.max(0, Math.floor((view.height - below.offsetHeight) / 2))}px`;
      return;
    }
    // All the letterbox goes under the picture, for the controls to lie over.
    placePicture(whole, ratio, view.width, canvasBox.height);
    placeControls('over', view.width);
    below.style.left = '0px';
    below.style.top = `${view.height - below.offsetHeight}px`;
  }

  // Device pixels per game pixel for a room of this many CSS pixels: a whole number where at
  // least one fits.
  function pictureScale(roomWidth, roomHeight, ratio) {
    const fit = Math.min(roomWidth * ratio / canvas.width, roomHeight * ratio / canvas.height);
    return fit >= 1 ? Math.floor(fit) : Math.max(0, fit);
  }

  // Where the canvas went, in CSS pixels.
  const canvasBox = { left: 0, top: 0, width: 0, height: 0 };

  // Browsers keep box lengths in 1/64 of a CSS pixel, so a box cannot be 1280 device pixels
  // wide at a ratio of 3, and the picture drawn into a box a hair off has one game pixel a
  // device pixel wider than the rest. A transform is exact: the canvas keeps its own size in
  // CSS pixels and is scaled from its top left corner.
  function placePicture(scale, ratio, roomWidth, roomHeight) {
    const zoom = Math.max(1 / canvas.width, scale) / ratio;
    const step = wholePixelStep(ratio);
    canvasBox.width = canvas.width * zoom;
    canvasBox.height = canvas.height * zoom;
    canvasBox.left = Math.max(0, Math.floor((roomWidth - canvasBox.width) / 2 / step) * step);
    canvasBox.top = Math.max(0, Math.floor((roomHeight - canvasBox.height) / 2 / step) * step);
    canvas.style.width = `${canvas.width}px`;
    canvas.style.height = `${canvas.height}px`;
    canvas.style.transform = `scale(${zoom})`;
    canvas.style.left = `${canvasBox.left}px`;
    canvas.style.top = `${canvasBox.top}px`;
  }

  function placeControls(place, width) {
    below.dataset.place = place;
    below.style.width = `${Math.max(0, width)}px`;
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
    watchPixelRatio();
  }

  // Buttons are for the mouse and for Tab and Enter; a click leaves the keys to the game.
  function keepFocusOffButtons() {
    for (const button of below.querySelectorAll('button')) {
      button.addEventListener('mousedown', (event) => event.preventDefault());
    }
  }

  // A two-state button names what a press does, and shows the first icon or the second.
  function showButtonState(button, label, second) {
    button.setAttribute('aria-label', label);
    button.title = label;
    button.querySelector('svg:first-child').toggleAttribute('hidden', second);
    button.querySelector('svg:last-child').toggleAttribute('hidden', !second);
  }

  function setUpMuteButton() {
    muteButton.addEventListener('click', () => {
      Module.muted = !Module.muted;
      muteButton.setAttribute('aria-pressed', String(Module.muted));
      showButtonState(muteButton, Module.muted ? 'Sound on' : 'Sound off', Module.muted);
    });
  }

  function setUpFullscreenButton() {
    const root = document.documentElement;
    const enter = root.requestFullscreen || root.webkitRequestFullscreen;
    const leave = document.exitFullscreen || document.webkitExitFullscreen;
    const enabled = document.fullscreenEnabled ?? document.webkitFullscreenEnabled;
    const isFull = () => Boolean(document.fullscreenElement || document.webkitFullscreenElement);
    if (!enter || !leave || !enabled) return;
    fullscreenButton.hidden = false;
    fullscreenButton.addEventListener('click', () => {
      const done = isFull() ? leave.call(document) : enter.call(root);
      if (done && done.catch) done.catch(() => {});  // refused: the page stays as it is
    });
    const show = () => {
      const full = isFull();
      showButtonState(fullscreenButton, full ? 'Leave full screen' : 'Full screen', full);
      fitCanvas();
    };
    document.addEventListener('fullscreenchange', show);
    document.addEventListener('webkitfullscreenchange', show);
  }

  // Space and Enter on a focused button are that button's: the game, which listens on the
  // whole window, must not press the furniture under its cursor too. This listener comes
  // before the game's, so it can stop the key from reaching it.
  function keepButtonKeysFromGame() {
    const ButtonKeys = new Set(['Space', 'Enter', 'NumpadEnter']);
    const guard = (event) => {
      if (event.target instanceof HTMLButtonElement && ButtonKeys.has(event.code)) event.stopImmediatePropagation();
    };
    window.addEventListener('keydown', guard, true);
    window.addEventListener('keyup', guard, true);
  }

  // Where the main pointer is a finger, there are no arrows, D-pad or Space to speak of.
  function fitHelpToPointer() {
    const desktopHelp = helpLine.textContent;
    const touch = window.matchMedia('(pointer: coarse)');
    const show = () => {
      helpLine.textContent = touch.matches ? helpLine.dataset.touch : desktopHelp;
      fitCanvas();
    };
    show();
    touch.addEventListener('change', show);
  }

  // Until the game runs, a file that fails to arrive (the server gone half-way, a missing
  // file, a page opened from the disk) stops the start: say so and offer to try again.
  let runtimeReady = false;
  function showLoadFailure() {
    showStatus({ stopped: 'The game could not be loaded. Check the connection and try again.' });
    retryButton.hidden = false;
    fitCanvas();
  }

  // A page that waits (behind "open in another tab") has run nothing of the game yet. When a
  // new build takes the offline copy over meanwhile, the old build's files are gone: start
  // again on the new build's page rather than mix the two.
  function restartOnNewBuildWhileWaiting() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!started) window.location.reload();
    });
  }

  // The save can leave this browser as a file and come back from one, here or in another.
  const SaveTmpKey = `${SaveKey}_tmp`;
  const SaveFilePrefix = 'Fernwhistle save';

  function saveFileName(now) {
    const two = (n) => String(n).padStart(2, '0');
    return `${SaveFilePrefix} ${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}.json`;
  }

  // What became of the last press of a save button, until the next.
  function sayOfSaveFile(text) {
    fileNote.textContent = text;
  }

  function downloadSave() {
    let text;
    try {
      text = localStorage.getItem(SaveKey) || localStorage.getItem(SaveTmpKey);
    } catch (error) {
      return sayOfSaveFile('The browser does not let this page read its save.');
    }
    if (!text) return sayOfSaveFile('There is no save to download yet.');
    sayOfSaveFile('');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    link.download = saveFileName(new Date());
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 0);
  }

  // What the page says once it started again on an opened save.
  const OpenedNoteKey = 'purrholm-opened-save';

  // The game itself decides whether it would restore the document, and stores it in place of
  // the save, which it keeps beside it.
  function restoreSave(text, fileName) {
    const stored = Module.ccall('purrholm_open_save', 'number', ['string'], [text]);
    if (stored === 0) return sayOfSaveFile('That file holds no save the game can restore: nothing changed.');
    if (stored < 0) return sayOfSaveFile('The browser’s storage took no new save: nothing changed.');
    const note = `Playing on “${fileName}”. The save before it is kept in this browser.`;
    try { sessionStorage.setItem(OpenedNoteKey, note); } catch (error) { /* only the word is lost */ }
    // No frame of the old game may save over the new document before the page reloads.
    if (typeof Module.stopFrames === 'function') Module.stopFrames();
    window.location.reload();
  }

  // Said once, on the page the opened save started.
  function sayOpenedSave() {
    try {
      sayOfSaveFile(sessionStorage.getItem(OpenedNoteKey) || '');
      sessionStorage.removeItem(OpenedNoteKey);
    } catch (error) { /* nothing to say */ }
  }

  function setUpSaveFiles() {
    sayOpenedSave();
    downloadButton.addEventListener('click', downloadSave);
    openButton.addEventListener('click', () => {
      if (!runtimeReady) return;
      saveFileInput.value = '';
      saveFileInput.click();
    });
    saveFileInput.addEventListener('change', () => {
      const file = saveFileInput.files[0];
      if (!file) return;
      // A file too large to be a save is not read: it holds none.
      const read = file.size > MaxSaveFileBytes ? Promise.resolve('') : file.text();
      read.then((text) => restoreSave(text, file.name), () => {
        sayOfSaveFile('That file could not be read: nothing changed.');
      });
    });
  }

  // The game's three files are fetched side by side as soon as the save is ours (index.html
  // has the browser fetch them while it reads the page, and these requests find them under
  // way), and the WebAssembly compiles while the rest arrives. The offline worker's install
  // takes them from the browser's HTTP cache afterwards, so a first visit fetches each once.
  // Resolves to the game loader's script once the data (which the loader wants at once, when
  // it runs) is in.
  function loadGameFiles() {
    const fetchOk = (name) => fetch(name).then((response) => {
      if (!response.ok) throw new Error(`${name}: ${response.status}`);
      return response;
    });
    const [script, wasm, data] = ['index.js', 'index.wasm', 'index.data'].map(fetchOk);
    const module = wasm.then((response) => WebAssembly.compileStreaming(response));
    module.catch(() => {});  // reported where the game asks for it
    Module.instantiateWasm = (imports, receive) => {
      module
        .then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)))
        .catch(showLoadFailure);
      return {};
    };
    const dataIn = data.then((response) => response.arrayBuffer()).then((buffer) => {
      Module.getPreloadedPackage = () => buffer;
    });
    return Promise.all([script.then((response) => response.text()), dataIn]).then(([text]) => text);
  }

  // The game's own hooks: see web_glue.js.
  window.Module = {
    canvas,
    muted: false,
    fitCanvas,
    onNotices(lines) {
      showStatus({ notices: asPageSentences(lines) });
    },
    monitorRunDependencies(left) {
      showStatus({ loading: left > 0 });
    },
    onRuntimeInitialized() {
      runtimeReady = true;
      performance.mark('purrholm-runtime-ready');
    },
    // The page has all it needs once it shows a frame, and every file is in the browser's cache
    // for the worker's install to take.
    onFirstFrame() {
      keepOfflineCopy();
    },
    onAbort() {
      if (!runtimeReady) return showLoadFailure();
      showStatus({ stopped: 'The game stopped. The browser console says why.' });
    },
    onExit(code) {
      if (code !== 0) showStatus({ stopped: 'The game could not start. The browser console says why.' });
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
    showStatus({ loading: true });
    askForPersistenceOnFirstGesture();
    loadGameFiles().then((source) => {
      const script = document.createElement('script');
      script.textContent = source;
      document.body.appendChild(script);
    }, showLoadFailure);
  }

  function showPlayingElsewhere() {
    showStatus({ loading: false });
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
    locks.request(SaveKey, { ifAvailable: true }, (lock) => {
      if (lock) return play();
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), ReloadWaitMs);
      locks.request(SaveKey, { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        return play();
      }).catch(() => {
        showPlayingElsewhere();
        locks.request(SaveKey, play);
      });
      return null;
    });
  }

  // Without Web Locks: a tab asks the others and plays unless one answers that it plays (or
  // asked first). A tab that plays says so when it goes away; waiting tabs ask again then, and
  // every little while in case the playing tab went without a word.
  function claimSaveWithChannel() {
    const channel = new BroadcastChannel(SaveKey);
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

  keepButtonKeysFromGame();
  keepFocusOffButtons();
  retryButton.addEventListener('click', () => window.location.reload());
  watchLayout();
  fitHelpToPointer();
  setUpMuteButton();
  setUpFullscreenButton();
  setUpSaveFiles();
  restartOnNewBuildWhileWaiting();
  showStatus();
  claimSave();
})();
