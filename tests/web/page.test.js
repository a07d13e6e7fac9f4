// The page around the game on real screen sizes: the picture fits in whole device pixels,
// taps and clicks land on the right piece at every size, the buttons work, and the status
// line tells when the game cannot save.
'use strict';
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const { pollUntil, ScreenWidth, ScreenHeight } = require('./harness');
const {
  Caldron, Desk, StateKind, harnessForFile, waitForStt, blockLocalStorage,
} = require('./support');

const harness = harnessForFile();

// What the page shows where: the canvas and the controls under it, in CSS pixels, and
// whether anything can scroll.
function layout(game) {
  return game.page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const root = document.documentElement;
    window.scrollTo(500, 500);
    const scrolled = window.scrollX !== 0 || window.scrollY !== 0;
    return {
      canvas: box('canvas'), controls: box('controls'), status: box('status'),
      viewWidth: window.innerWidth, viewHeight: window.innerHeight, ratio: window.devicePixelRatio,
      overflows: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
      scrolled,
    };
  });
}

// Two boxes that share no area.
function apart(a, b) {
  const slack = 0.01;
  return a.left >= b.right - slack || a.right <= b.left + slack || a.top >= b.bottom - slack ||
    a.bottom <= b.top + slack;
}

// Browsers keep lengths in 1/64 of a pixel.
function nearly(a, b) {
  return Math.abs(a - b) < 0.1;
}

function assertInside(inner, view, what) {
  const slack = 0.01;
  assert.ok(inner.left >= -slack && inner.top >= -slack && inner.right <= view.viewWidth + slack &&
    inner.bottom <= view.viewHeight + slack,
  `${what} ${JSON.stringify(inner)} lies inside the ${view.viewWidth}x${view.viewHeight} view`);
}

// Takes a screenshot in device pixels and counts, in the canvas's area, the squares of
// `scale` x `scale` device pixels that are not of one colour. A picture scaled by a whole
// number and placed on whole device pixels has none.
async function mixedSquares(game, box, scale) {
  const png = await game.page.screenshot();
  return game.measurePictures([png], ([canvas], { left, top, size, width, height }) => {
    const context = canvas.getContext('2d');
    const pixels = new Uint32Array(context.getImageData(left, top, width * size, height * size).data.buffer);
    const rowLength = width * size;
    let mixed = 0;
    const colours = new Set();
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        const first = pixels[y * size * rowLength + x * size];
        colours.add(first);
        let uniform = true;
        for (let dy = 0; dy < size && uniform; dy++) {
          for (let dx = 0; dx < size; dx++) {
            if (pixels[(y * size + dy) * rowLength + x * size + dx] !== first) {
              uniform = false;
              break;
            }
          }
        }
        if (!uniform) mixed++;
      }
    }
    return { mixed, colours: colours.size };
  }, {
    left: Math.round(box.left * box.ratio),
    top: Math.round(box.top * box.ratio), size: scale, width: ScreenWidth, height: ScreenHeight,
  });
}

// The screens wait out the title card side by side, four at a time: more would slow the
// frames of a two-core machine below what the waits allow.
describe('the picture fits the screen', { concurrency: 4 }, () => {
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
  // `scale` is the expected number of device pixels per game pixel; none in the fallback.
  // The controls must not cost the laptop its 3 and the monitor its 6: they go beside. At
  // ratios 3 and 2.625 whole device pixels are not whole CSS pixels.
  const screens = [
    { name: 'phone-390x844@3', options: phone, scale: 3, touch: true },
    { name: 'phone-844x390@3', options: { ...phone, viewport: { width: 844, height: 390 } }, scale: 4, touch: true },
    { name: 'phone-412x915@2.625', options: { ...phone, viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625 }, scale: 3, touch: true },
    { name: 'window-500x400', options: { viewport: { width: 500, height: 400 } }, scale: 1 },
    { name: 'laptop-1280x800', options: { viewport: { width: 1280, height: 800 } }, scale: 3 },
    { name: 'laptop-1366x768', options: { viewport: { width: 1366, height: 768 } }, scale: 3 },
    { name: 'monitor-2560x1440', options: { viewport: { width: 2560, height: 1440 } }, scale: 6 },
    { name: 'tiny-300x200', options: { viewport: { width: 300, height: 200 } }, scale: null },
  ];
  for (const screen of screens) {
    test(`${screen.name}: ${screen.scale ? `${screen.scale} device pixels per game pixel` : 'the largest picture that fits'}, nothing scrolls, a ${screen.touch ? 'tap' : 'click'} on the caldron is saved`, async () => {
      await harness.withGame({ contextOptions: screen.options }, async (game) => {
        const view = await layout(game);
        const { canvas } = view;
        assertInside(canvas, view, 'the canvas');
        assertInside(view.controls, view, 'the controls');
        assertInside(view.status, view, 'the status line');
        assert.ok(apart(view.controls, canvas) && apart(view.status, canvas),
          `the controls ${JSON.stringify(view.controls)} lie under or beside the canvas`);
        assert.ok(!view.overflows && !view.scrolled, 'nothing scrolls');
        const deviceWidth = canvas.width * view.ratio;
        const deviceHeight = canvas.height * view.ratio;
        if (screen.scale) {
          assert.ok(nearly(deviceWidth, ScreenWidth * screen.scale) &&
            nearly(deviceHeight, ScreenHeight * screen.scale), `${deviceWidth}x${deviceHeight} device pixels`);
          assert.ok(nearly(canvas.left * view.ratio, Math.round(canvas.left * view.ratio)) &&
            nearly(canvas.top * view.ratio, Math.round(canvas.top * view.ratio)),
          `placed on whole device pixels (${canvas.left}, ${canvas.top})`);
          const squares = await mixedSquares(game, { ...canvas, ratio: view.ratio }, screen.scale);
          assert.equal(squares.mixed, 0, 'every game pixel is one square of device pixels');
          assert.ok(squares.colours > 8, `the picture shows (${squares.colours} colours)`);
        } else {
          assert.ok(deviceWidth < ScreenWidth, 'smaller than the game screen');
          assert.ok(Math.abs(deviceWidth * 3 - deviceHeight * 4) <= 4, `4:3 (${deviceWidth}x${deviceHeight})`);
          const roomBelow = view.viewHeight - view.status.bottom;
          assert.ok(canvas.left < 1 || roomBelow < 1 + 1 / view.ratio, 'as wide or as tall as there is room');
          const rendering = await game.page.evaluate(() => getComputedStyle(document.getElementById('canvas')).imageRendering);
          assert.equal(rendering, 'pixelated');
        }
        await game.screenshot(`screen-${screen.name}.png`);
        await game.waitUntilTitleGone();
        if (screen.touch) {
          await game.tapLogical(Caldron.x, Caldron.y);
        } else {
          await game.clickLogical(Caldron.x, Caldron.y);
        }
        await waitForStt(game, StateKind.Synthesizing);
        await game.screenshot(`screen-${screen.name}-caldron.png`);
      });
    });
  }

  test('turning the phone rescales at once, and taps still land on their piece', async () => {
    await harness.withGame({ contextOptions: phone }, async (game) => {
      await game.page.setViewportSize({ width: 844, height: 390 });
      const turned = await pollUntil('the canvas at 4 device pixels per game pixel', async () => {
        const view = await layout(game);
        return nearly(view.canvas.width * view.ratio, ScreenWidth * 4) ? view : null;
      }, 2000);
      assertInside(turned.canvas, turned, 'the canvas');
      assertInside(turned.status, turned, 'the status line');
      await game.screenshot('screen-phone-turned.png');
      await game.tapLogical(Desk.x, Desk.y);
      await waitForStt(game, StateKind.Idle);
      await game.page.setViewportSize({ width: 390, height: 844 });
      await pollUntil('the canvas back at 3 device pixels per game pixel', async () => {
        const view = await layout(game);
        return nearly(view.canvas.width * view.ratio, ScreenWidth * 3);
      }, 2000);
      await game.tapLogical(Caldron.x, Caldron.y);
      await waitForStt(game, StateKind.Synthesizing);
    });
  });

  // The sofa ends before x 79 and the bookshelf starts at x 81: a point a fifth of a game
  // pixel inside either edge must land on its piece.
  const edges = [
    { name: 'a click on the monitor', options: { viewport: { width: 2560, height: 1440 } }, touch: false },
    { name: 'a tap on the phone', options: phone, touch: true },
  ];
  for (const { name, options, touch } of edges) {
    test(`${name} lands on the piece a fifth of a game pixel inside its edge`, async () => {
      await harness.withGame({ contextOptions: options }, async (game) => {
        const press = (x, y) => (touch ? game.tapLogical(x, y) : game.clickLogical(x, y));
        await press(78.8, 150.5);
        await waitForStt(game, StateKind.Sleeping);
        await press(81.2, 100.5);
        await waitForStt(game, StateKind.Reading);
      });
    });
  }

  test('double taps and double clicks neither zoom, scroll nor select', async () => {
    await harness.withGame({ contextOptions: phone }, async (game) => {
      for (const target of ['#canvas', '#help']) {
        const box = await game.page.locator(target).boundingBox();
        const x = box.x + box.width / 2;
        const y = box.y + box.height / 2;
        await game.page.touchscreen.tap(x, y);
        await game.page.touchscreen.tap(x, y);
        await game.page.mouse.dblclick(x, y);
      }
      await game.waitForMoreFrames(5);
      const after = await game.page.evaluate(() => ({
        zoom: window.visualViewport.scale, x: window.scrollX, y: window.scrollY,
        selected: String(window.getSelection()),
      }));
      assert.deepEqual(after, { zoom: 1, x: 0, y: 0, selected: '' });
    });
  });
});

// A picture of a button with the mouse elsewhere.
async function unhovered(game, button) {
  await game.page.mouse.move(0, 0);
  return button.screenshot();
}

describe('controls', () => {
  test('the help line says how to play', async () => {
    await harness.withGame({}, async (game) => {
      const help = await game.page.textContent('#help');
      for (const words of [/arrows/i, /D-pad/, /Space/, /\bA\b/, /click/i, /tap/i]) {
        assert.match(help, words);
      }
    });
  });

  const pointers = [
    { name: 'with a mouse', options: {}, help: [/arrows/i, /Space/], not: [] },
    { name: 'on a touch screen', options: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true },
      help: [/tap a piece of furniture/i], not: [/arrow/i, /D-pad/, /Space/] },
  ];
  for (const { name, options, help, not } of pointers) {
    test(`${name}: the help line speaks of what the player has, and every button takes a fingertip`, async () => {
      await harness.withGame({ contextOptions: options }, async (game) => {
        const text = await game.page.textContent('#help');
        for (const words of help) assert.match(text, words);
        for (const words of not) assert.doesNotMatch(text, words);
        const sizes = await game.page.$$eval('#controls button:not([hidden])', (buttons) =>
          buttons.map((b) => ({ id: b.id, width: b.getBoundingClientRect().width, height: b.getBoundingClientRect().height })));
        assert.ok(sizes.length >= 4, JSON.stringify(sizes));
        for (const size of sizes) assert.ok(size.width >= 44 && size.height >= 44, JSON.stringify(size));
      });
    });
  }

  for (const key of ['Space', 'Enter']) {
    test(`${key} on a focused button works that button only, and goes to the game again once it is left`, async () => {
      await harness.withGame({}, async (game) => {
        await game.waitUntilTitleGone();
        await game.page.keyboard.press('ArrowLeft');  // the cursor onto a piece
        await game.waitForMoreFrames(2);
        await game.page.focus('#mute');
        await game.page.keyboard.press(key);
        await pollUntil('the sound off', () => game.page.evaluate(() => window.Module.muted));
        await game.waitForMoreFrames(10);
        assert.equal((await game.document()).state_params, undefined, 'no furniture was pressed');

        await game.page.evaluate(() => document.activeElement.blur());
        await game.page.keyboard.press('Space');
        await game.waitForDocument('the press of Space, saved', (d) => d.state_params);
      });
    });
  }

  test('the mute button silences the chime and shows that it does', async () => {
    await harness.withGame({}, async (game) => {
      const mute = game.page.locator('#mute');
      const loud = await unhovered(game, mute);
      await mute.click();
      assert.ok(await game.differingPixels(await unhovered(game, mute), loud) > 10, 'the button looks different');
      await game.clickLogical(Caldron.x, Caldron.y);
      await waitForStt(game, StateKind.Synthesizing);
      await pollUntil('the chime of the press, muted', async () => (await game.stats()).soundsMuted >= 1);
      assert.equal((await game.stats()).soundsPlayed, 0, 'no sound played');

      await mute.click();
      assert.equal(await game.differingPixels(await unhovered(game, mute), loud), 0, 'the button looks as before');
      await game.clickLogical(Desk.x, Desk.y);
      await waitForStt(game, StateKind.Idle);
      await pollUntil('the chime of the next press', async () => (await game.stats()).soundsPlayed >= 1);
    });
  });

  test('the full-screen button enters and leaves full screen, and the keys stay with the game', async () => {
    await harness.withGame({}, async (game) => {
      const button = game.page.locator('#fullscreen');
      assert.ok(await button.isVisible(), 'the browser offers full screen, so the button shows');
      const windowed = await unhovered(game, button);
      const fullscreen = () => game.page.evaluate(() => document.fullscreenElement !== null);
      await button.click();
      await pollUntil('full screen', fullscreen, 5000);
      assert.ok(await game.differingPixels(await unhovered(game, button), windowed) > 10, 'the button looks different');
      const view = await layout(game);
      assertInside(view.canvas, view, 'the canvas');
      await game.screenshot('fullscreen.png');
      // Space goes to the game, not to the button it last clicked.
      await game.waitUntilTitleGone();
      await game.page.keyboard.press('ArrowLeft');
      await game.waitForMoreFrames(2);
      await game.page.keyboard.press('Space');
      await game.waitForDocument('stt 3 from the keys', (d) => d.state_params && d.state_params.stt === 3);
      assert.equal(await fullscreen(), true, 'still full screen');
      await button.click();
      await pollUntil('back in the window', async () => !(await fullscreen()), 5000);
    });
  });

  test('without the Fullscreen API there is no full-screen button', async () => {
    const noFullscreen = () => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', { get: () => false });
      Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', { get: () => false });
    };
    await harness.withGame({ beforeLoad: noFullscreen }, async (game) => {
      assert.equal(await game.page.locator('#fullscreen').isVisible(), false);
    });
  });
});

describe('a save that fails', () => {
  test('shows one line under the canvas while storage is full, and the line goes when a save works again', async () => {
    await harness.withGame({}, async (game) => {
      await game.waitForDocument('the first-start document', (d) => 'start_time' in d);
      assert.equal(await game.page.textContent('#status'), '');
      const filled = await game.page.evaluate(fillStorage);
      assert.ok(filled > 0, 'storage filled up');
      await game.clickLogical(Caldron.x, Caldron.y);
      const line = await pollUntil('the failure line', async () => {
        const text = await game.page.textContent('#status');
        return /full/.test(text) && text;
      });
      assert.ok(line.length < 80, `one short line: "${line}"`);
      assert.ok(await game.page.locator('#status').isVisible());
      assert.equal((await game.document()).state_params, undefined, 'nothing was saved');
      await game.screenshot('storage-full.png');

      await game.page.evaluate(() => {
        for (const key of Object.keys(localStorage)) if (key.startsWith('filler')) localStorage.removeItem(key);
      });
      // The frames that see the caldron's click let go: a press in the very next frame would
      // look like a drag from one piece to the other, and nothing would be saved.
      await game.waitForMoreFrames(2);
      await game.clickLogical(Desk.x, Desk.y);
      await waitForStt(game, StateKind.Idle);
      await pollUntil('the line gone', async () => (await game.page.textContent('#status')) === '');
    });
  });

  test('says so when the browser blocks storage', async () => {
    await harness.withGame({ beforeLoad: blockLocalStorage }, async (game) => {
      await pollUntil('the failure line', async () =>
        /does not let/.test(await game.page.textContent('#status')));
    });
  });
});

describe('persistent storage', () => {
  // `answer` is what persist() gives, or undefined where the browser lacks it.
  const browsers = [
    { name: 'this browser', stub: null, line: /^persistent storage: (granted|refused)$/ },
    { name: 'a browser that grants it', stub: { answer: true }, line: /^persistent storage: granted$/ },
    { name: 'a browser that refuses it', stub: { answer: false }, line: /^persistent storage: refused$/ },
    { name: 'a browser without it', stub: { missing: true }, line: null },
  ];
  for (const { name, stub, line } of browsers) {
    test(`is asked for once, after the first gesture, in ${name}`, async () => {
      const options = stub ? { beforeLoad: stubPersist, beforeLoadArg: stub } : {};
      await harness.withGame(options, async (game) => {
        const asked = async () => (await game.logTexts()).filter((t) => t.startsWith('persistent storage'));
        await game.waitForMoreFrames(10);
        assert.deepEqual(await asked(), [], 'not before a gesture');
        await game.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(game, StateKind.Synthesizing);
        if (line) await pollUntil('the answer on the console', async () => (await asked()).length > 0);
        await game.page.keyboard.press('ArrowLeft');
        await game.clickLogical(Desk.x, Desk.y);
        await waitForStt(game, StateKind.Idle);
        await game.waitForMoreFrames(5);
        const lines = await asked();
        if (line) {
          assert.equal(lines.length, 1, lines.join('\n'));
          assert.match(lines[0], line);
        } else {
          assert.deepEqual(lines, []);
        }
        if (stub) assert.equal(await game.page.evaluate(() => window.persistCalls), line ? 1 : 0);
      });
    });
  }
});

// Page-side helpers.

// Fills localStorage up to the last character; returns how many characters went in.
function fillStorage() {
  let stored = 0;
  let index = 0;
  for (let size = 1 << 20; size >= 1; size >>= 1) {
    const chunk = 'x'.repeat(size);
    for (;;) {
      try {
        localStorage.setItem(`filler${index++}`, chunk);
        stored += size;
      } catch (error) {
        break;
      }
    }
  }
  return stored;
}

function stubPersist({ answer, missing }) {
  window.persistCalls = 0;
  Object.defineProperty(StorageManager.prototype, 'persist', {
    configurable: true,
    value: missing ? undefined : () => {
      window.persistCalls++;
      return Promise.resolve(answer);
    },
  });
}
