// The page side of the browser backend: the canvas, pointer events, Web Audio, localStorage
// and the frame loop on animation frames. Everything the C++ side calls here is declared in
// web_backend.cpp and local_storage.cpp. The page (page.js) talks to it through Module:
// Module.muted, Module.fitCanvas(), Module.onFirstFrame(), Module.onNotices(lines), and back
// Module.stopFrames().
mergeInto(LibraryManager.library, {
  $purrholm: {
    canvas: null,
    context: null,
    image: null,
    audio: null,
    voices: [],
    // Read by people and tests from the console: page timing and what reached the screen.
    stats: null,
    FrameCostHistory: 600,
    // A frame may start this much before its time, so that animation frames that arrive a
    // little early are not skipped for a whole display refresh.
    FrameSlackMs: 4,
    loop: null,

    // Browsers start audio only from a user gesture: the first key or click makes the context.
    listenForGesture: function() {
      var unlock = function() {
        try {
          var AudioContextClass = window.AudioContext || window.webkitAudioContext;
          if (!AudioContextClass) return;
          if (!purrholm.audio) purrholm.audio = new AudioContextClass();
          if (purrholm.audio.state !== 'running') purrholm.audio.resume();
        } catch (e) {
          // No sound device: the game stays silent.
        }
      };
      ['keydown', 'mousedown', 'pointerdown', 'touchend'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
      });
    },

    requestFrame: function() {
      var loop = purrholm.loop;
      if (loop.stopped || loop.request || document.hidden || ABORT) return;
      loop.request = requestAnimationFrame(purrholm.onAnimationFrame);
    },

    onAnimationFrame: function(now) {
      var loop = purrholm.loop;
      loop.request = 0;
      if (loop.stopped || document.hidden) return;
      if (now >= loop.due - purrholm.FrameSlackMs) {
        loop.due += loop.period;
        // After a pause or a long frame, start counting again instead of rushing to catch up.
        if (loop.due <= now) loop.due = now + loop.period;
        callUserCallback(loop.frame);
      }
      purrholm.requestFrame();
    },
  },

  purrholm_open_canvas__deps: ['$purrholm'],
  purrholm_open_canvas: function(width, height, titlePtr) {
    var canvas = document.getElementById('canvas');
    var context = canvas && canvas.getContext('2d', { alpha: false });
    if (!context) return 0;
    canvas.width = width;
    canvas.height = height;
    // The page fits the canvas to the screen, pixelated, whatever scale the game asked for.
    Module.fitCanvas();
    document.title = UTF8ToString(titlePtr);
    purrholm.canvas = canvas;
    purrholm.context = context;
    purrholm.image = context.createImageData(width, height);
    purrholm.stats = window.purrholmStats = {
      frames: 0,
      presents: 0,
      firstPresentMs: null,
      frameCostsMs: [],
      soundsPlayed: 0,
      soundsMuted: 0,
    };
    purrholm.listenForGesture();
    return 1;
  },

  purrholm_present__deps: ['$purrholm'],
  purrholm_present: function(rgba, width, height) {
    // Every frame is the whole screen, the size the canvas opened at.
    var image = purrholm.image;
    image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    purrholm.context.putImageData(image, 0, 0);
    var stats = purrholm.stats;
    stats.presents++;
    if (stats.firstPresentMs === null) {
      stats.firstPresentMs = performance.now();
      if (typeof Module.onFirstFrame === 'function') Module.onFirstFrame();
    }
  },

  purrholm_show_cursor__deps: ['$purrholm'],
  purrholm_show_cursor: function(visible) {
    if (purrholm.canvas) purrholm.canvas.style.cursor = visible ? 'default' : 'none';
  },

  purrholm_play__deps: ['$purrholm'],
  purrholm_play: function(channel, samples, count, sampleRate) {
    if (Module.muted) {
      purrholm.stats.soundsMuted++;
      return;
    }
    var audio = purrholm.audio;
    if (!audio || audio.state !== 'running') return;
    try {
      var buffer = audio.createBuffer(1, count, sampleRate);
      var data = buffer.getChannelData(0);
      var first = samples >> 1;
      for (var i = 0; i < count; i++) data[i] = HEAP16[first + i] / 32768;
      var previous = purrholm.voices[channel];
      if (previous) previous.stop();
      var source = audio.createBufferSource();
      source.buffer = buffer;
      source.connect(audio.destination);
      source.start();
      purrholm.voices[channel] = source;
      purrholm.stats.soundsPlayed++;
    } catch (e) {
      // A sound that cannot play is left out; the game goes on.
    }
  },

  // Start-up milestones, for the measurements (tests/web/measure.js).
  purrholm_mark: function(namePtr) {
    performance.mark(UTF8ToString(namePtr));
  },

  // Frames run on animation frames: at most one per display refresh, fps per second by the
  // clock, and none while the page is hidden. Game time follows the wall clock, so the first
  // frame after a hidden span plays that whole span at once.
  purrholm_run_frames__deps: ['$purrholm', '$callUserCallback', 'purrholm_stop_frames'],
  purrholm_run_frames: function(fps, tick, self) {
    performance.mark('purrholm-game-built');
    // The frame loop is entered by unwinding the C++ stack to the browser, and the runtime then
    // hands that stack to every later call. The objects that called the loop live in it, so it
    // stays reserved from the end of start-up on.
    var reserved = stackSave();
    addOnPostRun(function() {
      stackRestore(reserved);
    });
    var run = {{{ makeDynCall('vi', 'tick') }}};
    var stats = purrholm.stats;
    var frame = function() {
      var started = performance.now();
      run(self);
      stats.frames++;
      stats.frameCostsMs.push(performance.now() - started);
      if (stats.frameCostsMs.length > purrholm.FrameCostHistory) stats.frameCostsMs.shift();
    };
    purrholm.loop = { period: 1000 / fps, due: 0, request: 0, frame: frame, stopped: false };
    // The page stops the game before it replaces the save under it.
    Module.stopFrames = _purrholm_stop_frames;
    // A hidden page gets no animation frame, or one that runs nothing: the loop goes on when
    // the page is seen again.
    document.addEventListener('visibilitychange', purrholm.requestFrame);
    purrholm.requestFrame();
  },

  purrholm_stop_frames__deps: ['$purrholm'],
  purrholm_stop_frames: function() {
    var loop = purrholm.loop;
    if (!loop) return;
    loop.stopped = true;
    if (loop.request) cancelAnimationFrame(loop.request);
    loop.request = 0;
  },

  // Mouse, touch and pen alike, as the left mouse button: only the primary pointer counts, and
  // only its main button (a touch or a pen contact is that button too). The canvas is shown at
  // whatever size fits the page, so positions go to game pixels through its box as it stands.
  purrholm_listen_for_pointer__deps: ['$purrholm'],
  purrholm_listen_for_pointer: function(onPointer, self) {
    var report = {{{ makeDynCall('viddi', 'onPointer') }}};
    var Moved = -1, Up = 0, Down = 1;
    var listen = function(type, state, anyButton) {
      window.addEventListener(type, function(event) {
        if (!event.isPrimary) return;
        var canvas = purrholm.canvas;
        var box = canvas.getBoundingClientRect();
        var x = (event.clientX - box.left) * canvas.width / box.width;
        var y = (event.clientY - box.top) * canvas.height / box.height;
        report(self, x, y, anyButton || event.button === 0 ? state : Moved);
      }, true);
    };
    listen('pointerdown', Down, false);
    listen('pointermove', Moved, true);
    listen('pointerup', Up, false);
    listen('pointercancel', Up, true);
  },

  // Pages embedded where the Gamepad API is forbidden throw on every look at the pads.
  purrholm_gamepads_usable: function() {
    try {
      return navigator.getGamepads && navigator.getGamepads() ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },

  purrholm_show_notices: function(linesPtr) {
    if (typeof Module.onNotices === 'function') Module.onNotices(UTF8ToString(linesPtr));
  },

  // One call on localStorage for the game (local_storage.cpp): getItem, setItem, removeItem or
  // keys. The answer is a malloc'd text that becomes the caller's: "+" and what it found (for
  // keys every key, each followed by a line feed), "-" for no such item, or "!" and what the
  // storage threw, for the game to throw (and to say in its notices). The game tries a failed
  // read again, and says so itself when the storage stays unreadable.
  purrholm_storage__deps: ['malloc'],
  purrholm_storage: function(callPtr, keyPtr, valuePtr) {
    var answer = '+';
    try {
      var storage = window.localStorage;
      if (!storage) throw new Error('this browser offers no localStorage');
      var call = UTF8ToString(callPtr);
      var key = UTF8ToString(keyPtr);
      if (call === 'getItem') {
        var text = storage.getItem(key);
        answer = text === null ? '-' : '+' + text;
      } else if (call === 'keys') {
        for (var i = 0; i < storage.length; i++) answer += storage.key(i) + '\n';
      } else {
        storage[call](key, UTF8ToString(valuePtr));  // setItem, or removeItem, which takes one
      }
    } catch (e) {
      answer = '!' + (e && e.name && e.message ? e.name + ': ' + e.message : String(e));
    }
    return allocateUTF8(answer);
  },
});
