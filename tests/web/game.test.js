// The browser build end to end: the page, the save in localStorage, the input roles and the
// catch-up after a long absence.
'use strict';
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const {
  pollUntil, packedFile, MainKey, TmpKey, DistDir, FramesUnderTitle,
} = require('./harness');
const {
  Caldron, StateKind, harnessForFile, blockLocalStorage, withOwnServer,
} = require('./support');

// The head of a cat standing at the caldron, left of where the face close-up shows.
const CatAtCaldron = { x: 140, y: 140, width: 28, height: 45 };

const harness = harnessForFile();

function differingShare(a, b) {
  let differing = 0;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) differing++;
  return differing / a.length;
}

// Serves index.data with one packed file overwritten by '!'s.
function damagePacked(name) {
  const file = packedFile(name);
  return (context) => context.route('**/index.data', async (route) => {
    try {
      const response = await route.fetch();
      const body = Buffer.from(await response.body());
      body.fill(0x21, file.start, file.end);
      await route.fulfill({ response, body });
    } catch (error) {
      // The offline worker asks for the file too, and may still be at it when the test ends.
    }
  });
}

async function pressCaldron(game) {
  await game.clickLogical(Caldron.x, Caldron.y);
  return game.waitForDocument('stt 1 in the stored document',
    (doc) => doc.state_params && doc.state_params.stt === StateKind.Synthesizing);
}

describe('page', () => {
  test('shows the 320x240 screen at twice its size, pixelated, under the game title', async () => {
    await harness.withGame({}, async (game) => {
      const canvas = await game.page.evaluate(() => {
        const element = document.getElementById('canvas');
        const box = element.getBoundingClientRect();
        return {
          width: element.width, height: element.height, cssWidth: box.width, cssHeight: box.height,
          rendering: getComputedStyle(element).imageRendering, title: document.title,
        };
      });
      assert.deepEqual(canvas, {
        width: 320, height: 240, cssWidth: 640, cssHeight: 480, rendering: 'pixelated',
        title: 'Fernwhistle',
      });
      const colours = new Set(await game.pixels(0, 0, 320, 240));
      assert.ok(colours.size > 8, `the first frame shows a picture (${colours.size} colours)`);
      assert.equal((await game.stats()).soundsPlayed, 0, 'no sound before the player acts');
      await game.screenshot('first-frame.png');
    });
  });
});

describe('save in localStorage', () => {
  test('a first start stores a new document under both keys and prints no save line', async () => {
    await harness.withGame({}, async (game) => {
      const doc = await game.waitForDocument('a first-start document', (d) => 'start_time' in d);
      assert.equal(typeof doc.start_time, 'number');
      assert.equal(doc.elapsed_time, 0);
      assert.equal(doc.state_params, undefined);
      assert.deepEqual(Object.keys(doc), ['start_time', 'elapsed_time', 'saved_time']);
      assert.equal(await game.item(TmpKey), await game.item(MainKey));
      const texts = await game.logTexts();
      assert.ok(texts.some((t) => t.startsWith('Exception ')), 'nothing stored yet is reported');
      assert.ok(!texts.some((t) => t.startsWith('save:') || t.startsWith('load:')), texts.join('\n'));
    });
  });

  test('a click on the caldron is saved and the cat is back at the caldron after a reload', async () => {
    await harness.withGame({}, async (game) => {
      await game.waitUntilTitleGone();
      const beforePress = await game.pixels(CatAtCaldron.x, CatAtCaldron.y, CatAtCaldron.width, CatAtCaldron.height);
      const saved = await pressCaldron(game);
      assert.equal(await game.item(TmpKey), await game.item(MainKey));
      await pollUntil('the chime', async () => (await game.stats()).soundsPlayed >= 1);

      await game.reload();
      const restored = await game.document();
      assert.equal(restored.state_params.stt, StateKind.Synthesizing);
      assert.equal(restored.start_time, saved.start_time);
      await game.waitUntilTitleGone();
      const texts = await game.logTexts();
      assert.ok(!texts.some((t) => t.startsWith('Exception ')), `a restore, not a first start:\n${texts.join('\n')}`);
      const afterReload = await game.pixels(CatAtCaldron.x, CatAtCaldron.y, CatAtCaldron.width, CatAtCaldron.height);
      const share = differingShare(beforePress, afterReload);
      assert.ok(share > 0.2, `the cat stands at the caldron (${(share * 100).toFixed(0)}% of its area changed)`);
      await game.screenshot('restored-at-caldron.png');
    });
  });

  // The status line holds what the window's overlay holds; after a reload from a save of a
  // moment ago it never tells of an absence, after one of 3 days it does once the title has gone.
  test('a document saved 3 days ago tells of the absence once the title card has gone', async () => {
    await harness.withGame({}, async (game) => {
      const doc = await pressCaldron(game);
      await game.reload();
      await game.waitForFrames(FramesUnderTitle + 30);
      assert.doesNotMatch(await game.page.textContent('#status'), /Away/, 'a short absence says nothing');
      doc.start_time -= 3 * 86400 + 4 * 3600;
      await game.setItem(MainKey, JSON.stringify(doc));
      await game.reload();
      assert.doesNotMatch(await game.page.textContent('#status'), /Away/, 'not under the title card');
      const account = await pollUntil('the account in the status line', async () => {
        const text = await game.page.textContent('#status');
        return /^Away 3 days 4 hours\.\n/.test(text) && text;
      });
      assert.ok((await game.frames()) > FramesUnderTitle, 'after the title card');
      assert.match(account, /\n6\d days passed, \d+ items? made/);
      await game.screenshot('away-account.png');
    });
  });

  test('a document started an hour ago is caught up within the first frame', async () => {
    await harness.withGame({}, async (game) => {
      const doc = await pressCaldron(game);
      doc.start_time -= 3600;
      await game.setItem(MainKey, JSON.stringify(doc));
      await game.reload();
      const item = await game.waitForLog(/^Creating item of quality /);
      const progress = await game.waitForLog(/^Elapsed time: /);
      assert.equal(item.frames, 0, 'the item was made before the first frame ended');
      assert.equal(progress.frames, 0, 'the progress block came before the first frame ended');
      const caughtUp = await game.waitForDocument('the items in the saved document',
        (d) => d.state_params && d.state_params.itm && d.state_params.itm.length >= 1);
      assert.ok(caughtUp.elapsed_time >= 3600, `elapsed ${caughtUp.elapsed_time} s`);
    });
  });

  const storedTexts = [
    { name: 'text that is not JSON', main: '{"start_time": 17', tmp: null },
    { name: 'JSON that is not an object', main: '[1, 2, 3]', tmp: null },
    { name: 'an empty main text and nothing else', main: '', tmp: null },
  ];
  for (const stored of storedTexts) {
    test(`${stored.name} is reported and replaced by a fresh game`, async () => {
      await harness.withGame({ beforeLoad: seedOnce, beforeLoadArg: stored }, async (game) => {
        await game.waitForLog(/^Exception /);
        const doc = await game.waitForDocument('a fresh document', (d) => typeof d.start_time === 'number');
        assert.equal(doc.state_params, undefined);
        await game.waitForMoreFrames(10);
      });
    });
  }

  test('an empty main text falls back to the temporary copy', async () => {
    const started = Date.now() / 1000 - 1;
    const tmp = JSON.stringify({ start_time: started, elapsed_time: 0, saved_time: started });
    await harness.withGame({ beforeLoad: seedOnce, beforeLoadArg: { main: '', tmp } }, async (game) => {
      const doc = await pressCaldron(game);
      assert.equal(doc.start_time, started, 'the game goes on from the temporary copy');
      const texts = await game.logTexts();
      assert.ok(!texts.some((t) => t.startsWith('Exception ')), texts.join('\n'));
    });
  });

  test('a page whose localStorage is blocked reports it and keeps playing', async () => {
    await harness.withGame({ beforeLoad: blockLocalStorage }, async (game) => {
      await game.waitForLog(/^Exception localStorage: SecurityError/);
      await game.waitForMoreFrames(2);
      await game.clickLogical(Caldron.x, Caldron.y);
      await game.waitForMoreFrames(10);
      assert.match(await game.page.textContent('#status'),
        /^Not saved: the browser does not let this page store data, so this game goes on without saving/);
    });
  });
});

describe('a stored cat that cannot be read', () => {
  const started = Math.floor(Date.now() / 1000) - 1;
  const twin = JSON.stringify({ start_time: started, elapsed_time: 0, saved_time: started });
  const damagedMains = [
    { name: 'text that is not JSON', main: '{"start_time": 17' },
    { name: 'JSON null', main: 'null' },
    { name: 'a document without a start time', main: '{"elapsed_time": 5}' },
  ];
  for (const { name, main } of damagedMains) {
    test(`${name} in the main key: the temporary copy is restored and the page says so`, async () => {
      await harness.withGame({ beforeLoad: seedOnce, beforeLoadArg: { main, tmp: twin } }, async (game) => {
        await game.waitForLog(/^Restored from purrholm_savedata_0_tmp: /);
        await pollUntil('the word on the page', async () =>
          /restored from its backup copy; the damaged copy was kept as purrholm_savedata_0\.corrupt-/
            .test(await game.page.textContent('#status')));
        const doc = await pressCaldron(game);
        assert.equal(doc.start_time, started, 'the cat of the temporary copy plays on');
        const kept = await game.page.evaluate(() => Object.keys(localStorage)
          .filter((k) => k.startsWith('purrholm_savedata_0.corrupt-')).map((k) => localStorage.getItem(k)));
        assert.deepEqual(kept, [main]);
      });
    });
  }

  test('a read that fails once is tried again and the stored cat plays on', async () => {
    await harness.withGame({ beforeLoad: failFirstRead, beforeLoadArg: twin }, async (game) => {
      const doc = await pressCaldron(game);
      assert.equal(doc.start_time, started, 'no new cat');
      assert.equal(await game.page.evaluate(() => window.readsFailed), 1);
      const texts = await game.logTexts();
      assert.ok(!texts.some((t) => t.startsWith('Exception ')), texts.join('\n'));
    });
  });

  test('a full storage still takes the save when the unusable copy cannot be kept', async () => {
    const main = `{"start_time": ${'9'.repeat(200000)}`;
    await harness.withGame({ beforeLoad: fillStorage, beforeLoadArg: main }, async (game) => {
      const doc = await game.waitForDocument('the new document', (d) => typeof d.start_time === 'number');
      assert.ok(doc.start_time > started - 5);
      await pollUntil('the word on the page', async () =>
        /the old copy could not be kept: the browser’s storage for this page is full\./
          .test(await game.page.textContent('#status')));
    });
  });
});

// From a cursor that was never set, the first step to the left lands on the bookshelf.
describe('input roles', () => {
  const isReading = (d) => d.state_params && d.state_params.stt === StateKind.Reading;

  test('the Left key then Space presses the bookshelf', async () => {
    await harness.withGame({}, async (game) => {
      await game.waitForFrames(12);
      await game.page.keyboard.press('ArrowLeft');
      await game.waitForMoreFrames(2);
      await game.page.keyboard.press('Space');
      await game.waitForDocument('stt 3', isReading);
      await pollUntil('the chime after the key press', async () => (await game.stats()).soundsPlayed >= 1);
    });
  });

  const PadButton = { A: 0, B: 1, Right: 15, Left: 14 };
  // Holds a pad input for two frames and lets go for two. The page lets go itself: a held
  // direction steps again after ten frames, and a round trip from here can take that long on a
  // busy machine.
  async function holdPad(game, { button, axis }) {
    await game.page.evaluate(({ b, a }) => new Promise((resolve) => {
      const setPad = (down) => {
        if (b !== undefined) window.fakePad.buttons[b].pressed = down;
        if (a !== undefined) window.fakePad.axes[0] = down ? a : 0;
      };
      const stats = window.purrholmStats;
      const until = stats.frames + 2;
      const letGoWhenDue = () => {
        if (stats.frames < until) {
          requestAnimationFrame(letGoWhenDue);
          return;
        }
        setPad(false);
        resolve();
      };
      setPad(true);
      requestAnimationFrame(letGoWhenDue);
    }), { b: button, a: axis });
    await game.waitForMoreFrames(2);
  }

  const padCases = [
    { name: 'D-pad left then button A', lean: { button: PadButton.Left }, action: PadButton.A },
    { name: 'left stick left then button B', lean: { axis: -1 }, action: PadButton.B },
  ];
  for (const { name, lean, action } of padCases) {
    test(`gamepad 1: ${name} presses the bookshelf`, async () => {
      await harness.withGame({ beforeLoad: installFakeGamepad }, async (game) => {
        await game.waitForFrames(12);
        await holdPad(game, lean);
        await holdPad(game, { button: action });
        await game.waitForDocument('stt 3', isReading);
      });
    });
  }

  // The stick leans, then the D-pad steps left and A presses. From the cursor that was never
  // set, a step left by the stick makes that the sofa, a step right the caldron, and no step
  // the bookshelf.
  const stickCases = [
    { axis: -0.51, pressed: 'the sofa', stt: StateKind.Sleeping },
    { axis: -0.5, pressed: 'the bookshelf', stt: StateKind.Reading },
    { axis: 0.5, pressed: 'the bookshelf', stt: StateKind.Reading },
    { axis: 0.51, pressed: 'the caldron', stt: StateKind.Synthesizing },
  ];
  for (const { axis, pressed, stt } of stickCases) {
    test(`gamepad 1: the left stick at ${axis} ${Math.abs(axis) > 0.5 ? 'steps' : 'does not step'} the cursor`, async () => {
      await harness.withGame({ beforeLoad: installFakeGamepad }, async (game) => {
        await game.waitForFrames(12);
        await holdPad(game, { axis });
        await game.waitForMoreFrames(10);
        await holdPad(game, { button: PadButton.Left });
        await holdPad(game, { button: PadButton.A });
        await game.waitForDocument(`a press of ${pressed} (stt ${stt})`,
          (d) => d.state_params && d.state_params.stt === stt);
      });
    });
  }
});

describe('asset pack', () => {
  test('the start takes every picture, colour list and font from the pack', async () => {
    await harness.withGame({}, async (game) => {
      const texts = await game.logTexts();
      assert.ok(!texts.some((t) => t.startsWith('asset pack:')), texts.join('\n'));
    });
  });

  test('a damaged pack is named on the console and the game starts from its files', async () => {
    await harness.withGame({ prepare: damagePacked('/assets.pack') }, async (game) => {
      await game.waitForConsole(/^asset pack: assets\.pack is not a whole asset pack$/);
      const colours = new Set(await game.pixels(0, 0, 320, 240));
      assert.ok(colours.size > 8, `the first frame shows a picture (${colours.size} colours)`);
    });
  });
});

describe('start-up failure', () => {
  test('a damaged image is named on the console and the page says the game could not start', async () => {
    const prepare = damagePacked('/images/room_base.png');
    await harness.withGame({ prepare, waitForFrame: false }, async (game) => {
      await game.waitForConsole(/^purrholm: .*images\/room_base\.png/);
      await pollUntil('the notice on the page', async () =>
        /could not start/.test(await game.page.textContent('#status')));
      assert.equal((await game.stats()).presents, 0);
    });
  });
});

describe('a first visit whose download fails', () => {
  const failures = [
    { file: 'index.data', how: 'cut' },
    { file: 'index.data', how: 'missing' },
    { file: 'index.wasm', how: 'missing' },
    { file: 'index.js', how: 'missing' },
  ];
  for (const { file, how } of failures) {
    test(`${file} ${how === 'cut' ? 'cut off half-way' : 'missing'}: the page says so, and its button tries again`, async () => {
      await withOwnServer(async (server) => {
        server.failFile(file, how);
        await harness.withGame({ server, waitForFrame: false }, async (game) => {
          await pollUntil('the notice on the page', async () =>
            /could not be loaded/.test(await game.page.textContent('#status')));
          assert.ok(await game.page.locator('#retry').isVisible(), 'a button to try again');
          await game.screenshot(`load-failed-${file}-${how}.png`);
          server.failFile(file, null);
          game.pageErrors.length = 0;  // the failed download's own report
          await game.page.click('#retry');
          await game.waitForPresents(1);
          assert.equal(await game.page.textContent('#status'), '');
          assert.equal(await game.page.locator('#retry').isVisible(), false);
        });
      });
    });
  }

  test('index.html opened from the disk says the game could not be loaded', async () => {
    const game = await harness.open({ waitForFrame: false });
    try {
      await game.page.goto(pathToFileURL(path.join(DistDir, 'index.html')).href);
      await pollUntil('the notice on the page', async () =>
        /could not be loaded/.test(await game.page.textContent('#status')));
      assert.ok(await game.page.locator('#retry').isVisible());
    } finally {
      await game.close();
    }
  });
});

// Page-side helpers, run before the game's scripts.

function seedOnce({ main, tmp }) {
  if (sessionStorage.getItem('seeded')) return;
  sessionStorage.setItem('seeded', '1');
  if (main !== null) localStorage.setItem('purrholm_savedata_0', main);
  if (tmp !== null) localStorage.setItem('purrholm_savedata_0_tmp', tmp);
}

// The main key holds the document; the first read of it throws, as a storage waking up may.
function failFirstRead(main) {
  if (!sessionStorage.getItem('seeded')) {
    sessionStorage.setItem('seeded', '1');
    localStorage.setItem('purrholm_savedata_0', main);
  }
  const getItem = Storage.prototype.getItem;
  window.readsFailed = 0;
  Storage.prototype.getItem = function (key) {
    if (window.readsFailed === 0 && key === 'purrholm_savedata_0') {
      window.readsFailed += 1;
      throw new DOMException('the storage is not ready', 'UnknownError');
    }
    return getItem.call(this, key);
  };
}

// The main key holds a large unusable text, and the storage is filled up to a little room:
// enough for a new save, far too little for a copy of that text.
function fillStorage(main) {
  if (sessionStorage.getItem('seeded')) return;
  sessionStorage.setItem('seeded', '1');
  localStorage.setItem('purrholm_savedata_0', main);
  localStorage.setItem('room', 'r'.repeat(8192));
  let chunk = 'f'.repeat(1 << 20);
  for (let n = 0; chunk.length >= 16;) {
    try {
      localStorage.setItem(`filler_${n}`, chunk);
      n += 1;
    } catch (error) {
      chunk = chunk.slice(0, chunk.length >> 1);
    }
  }
  localStorage.removeItem('room');
}

function installFakeGamepad() {
  const buttons = [];
  for (let i = 0; i < 17; i++) buttons.push({ pressed: false, value: 0 });
  window.fakePad = {
    id: 'Fake standard pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
    axes: [0, 0, 0, 0], buttons,
  };
  navigator.getGamepads = () => [window.fakePad, null, null, null];
}
