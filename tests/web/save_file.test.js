// The save carried out of the browser and back: "Download save" writes the stored document to
// a file, "Open save…" restores one, here or in another browser, and refuses what the game
// would not restore.
'use strict';
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const { pollUntil, MainKey } = require('./harness');
const { Caldron, StateKind, harnessForFile, waitForStt } = require('./support');

const harness = harnessForFile();
const KeptPrefix = `${MainKey}.before-open-`;

async function downloadSave(game) {
  const [download] = await Promise.all([
    game.page.waitForEvent('download'),
    game.page.click('#download-save'),
  ]);
  return { name: download.suggestedFilename(), text: fs.readFileSync(await download.path(), 'utf8') };
}

function offerFile(game, text) {
  return game.page.setInputFiles('#save-file', {
    name: 'Fernwhistle save.json', mimeType: 'application/json', buffer: Buffer.from(text),
  });
}

// Marks the page, then waits until a page without the mark (the game started again) shows a
// frame.
async function whileRestarting(game, action) {
  await game.page.evaluate(() => { window.beforeOpening = true; });
  await action();
  await pollUntil('the page started again', () =>
    game.evaluateBetweenLoads(() => window.beforeOpening === undefined));
  await game.waitForPresents(1);
}

function storedItems(game) {
  return game.page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

function today() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

describe('the save as a file', () => {
  test('a save downloaded in one browser and opened in another plays on there, with that browser\'s own save kept aside', async () => {
    const first = await harness.open();
    const second = await harness.open();
    try {
      await first.waitUntilTitleGone();
      await first.clickLogical(Caldron.x, Caldron.y);
      await waitForStt(first, StateKind.Synthesizing);
      const file = await downloadSave(first);
      assert.equal(file.name, `Fernwhistle save ${today()}.json`);
      assert.equal(file.text, await first.item(MainKey), 'the file holds the stored document');

      const ownSave = await second.waitForDocument('the second browser\'s own first start', (d) => 'start_time' in d);
      await whileRestarting(second, () => offerFile(second, file.text));
      const restored = await second.document();
      assert.equal(restored.start_time, JSON.parse(file.text).start_time, 'the same game');
      assert.equal(await second.page.textContent('#file-note'),
        'Playing on “Fernwhistle save.json”. The save before it is kept in this browser.');
      assert.ok(await second.page.locator('#file-note').isVisible(), 'the word about it shows');
      await second.screenshot('save-opened.png');
      assert.equal(restored.state_params.stt, StateKind.Synthesizing, 'the cat goes on at the caldron');

      const items = await storedItems(second);
      const kept = Object.keys(items).filter((key) => key.startsWith(KeptPrefix));
      assert.equal(kept.length, 1, Object.keys(items).join(', '));
      assert.deepEqual(JSON.parse(items[kept[0]]).start_time, ownSave.start_time, 'the save it had is kept aside');

      const back = await downloadSave(second);
      const [a, b] = [JSON.parse(file.text), JSON.parse(back.text)];
      assert.deepEqual(Object.keys(b), Object.keys(a), 'the same keys in the same order');
      assert.equal(b.start_time, a.start_time);
      assert.deepEqual(b.state_params.itm, a.state_params.itm);
      assert.deepEqual(second.pageErrors, []);
    } finally {
      await first.close();
      await second.close();
    }
  });

  test('a file the game would not restore is refused with one line, and nothing changes', async () => {
    // An hour old, so that the catch-up after it is short.
    const hourAgo = Date.now() / 1000 - 3600;
    const good = { start_time: hourAgo, elapsed_time: 0, saved_time: hourAgo + 1 };
    const files = [
      { name: 'cut off', text: JSON.stringify(good).slice(0, 30) },
      { name: 'empty', text: '' },
      { name: 'a list', text: JSON.stringify([good]) },
      { name: 'without a start time', text: JSON.stringify({ elapsed_time: 5, state_params: {} }) },
      { name: 'with a start time that is a text', text: JSON.stringify({ ...good, start_time: String(hourAgo) }) },
      { name: 'with a start time of 0', text: JSON.stringify({ ...good, start_time: 0 }) },
      { name: 'nested far too deep', text: `${'['.repeat(500)}${']'.repeat(500)}` },
    ];
    await harness.withGame({}, async (game) => {
      await game.waitForDocument('the first start', (d) => 'start_time' in d);
      await game.page.evaluate(() => { window.beforeOpening = true; });
      const before = await storedItems(game);
      for (const { name, text } of files) {
        await game.page.evaluate(() => { document.getElementById('file-note').textContent = ''; });
        await offerFile(game, text);
        const line = await pollUntil(`the refusal of a file ${name}`, async () =>
          (await game.page.textContent('#file-note')) || null);
        assert.match(line, /nothing changed/, name);
        assert.ok(line.length < 80, `one short line: "${line}"`);
        assert.deepEqual(await storedItems(game), before, `${name}: the storage is as it was`);
      }
      assert.equal(await game.page.evaluate(() => window.beforeOpening), true, 'the game went on');
      await game.screenshot('save-refused.png');
      // A good file after all that is taken.
      await whileRestarting(game, () => offerFile(game, JSON.stringify(good)));
      await game.waitForDocument('the good file restored', (d) => d.start_time === good.start_time);
    });
  });
  // A save in the desktop's own text form (one line, reals in their shortest form with a point,
  // the members in the desktop's order) under the desktop's file name, saved a few seconds ago
  // by a cat at its desk, so that the page's catch-up changes nothing it would save.
  test('the desktop\'s savedata_0 opens as it is, and comes back from the page byte for byte', async () => {
    const started = Math.floor(Date.now() / 1000) - 600 + 0.25;
    const desktop = `{"start_time": ${started}, "elapsed_time": 595.5, "saved_time": ${started + 595.5}, ` +
      '"state_params": {"act": 0, "stt": 0, "stm": 0.85, "hlt": 0.9, "cct": 1.0, "ext": 10.0, "idt": 0.0, ' +
      '"mxt": 0.0, "rdt": 0.0, "slt": 10.0, "clt": 0.0, "cha": 0.1, "skl": 1.5, "mny": 321.0, ' +
      '"itm": [[1, 0.05], [2, 0.05]]}}';
    await harness.withGame({}, async (game) => {
      await game.waitForDocument('the first start', (d) => 'start_time' in d);
      assert.equal(await game.page.getAttribute('#save-file', 'accept'), null,
        'the file picker offers savedata_0, which has no extension');
      await game.page.evaluate(() => { window.beforeOpening = true; });
      await game.page.setInputFiles('#save-file', {
        name: 'savedata_0', mimeType: 'application/octet-stream', buffer: Buffer.from(desktop),
      });
      await pollUntil('the page started again', () =>
        game.evaluateBetweenLoads(() => window.beforeOpening === undefined));
      await game.waitForPresents(1);
      assert.equal(await game.item(MainKey), desktop, 'stored as the desktop wrote it');
      assert.match(await game.page.textContent('#file-note'), /^Playing on “savedata_0”\./);
      const back = await downloadSave(game);
      assert.equal(back.text, desktop, 'downloaded before the cat did anything: the same bytes');
      const doc = await game.document();
      assert.equal(doc.start_time, started);
    });
  });

  test('opens keep the newest five saves they replaced, and a full storage makes room from the oldest', async () => {
    const hourAgo = Date.now() / 1000 - 3600;
    // Seven small ones, then about 900 KB each: five of those and the save itself would not fit
    // beside a sixth.
    const file = (n) => JSON.stringify({ start_time: hourAgo + n, elapsed_time: 0, saved_time: hourAgo + n,
      padding: 'x'.repeat(n > 7 ? 900 * 1024 : 10) });
    await harness.withGame({}, async (game) => {
      await game.waitForDocument('the first start', (d) => 'start_time' in d);
      const keptStarts = [];
      for (let n = 1; n <= 12; ++n) {
        const before = await game.document();
        await whileRestarting(game, () => offerFile(game, file(n)));
        await game.waitForDocument(`open ${n}`, (d) => d.start_time === hourAgo + n);
        keptStarts.push(before.start_time);
        const kept = (await game.page.evaluate((prefix) => Object.keys(localStorage)
          .filter((k) => k.startsWith(prefix))
          .map((k) => JSON.parse(localStorage.getItem(k)).start_time), KeptPrefix)).sort();
        assert.ok(kept.length >= 1 && kept.length <= 5, `open ${n}: ${kept.length} kept`);
        assert.deepEqual(kept, keptStarts.slice(-kept.length).sort(), `open ${n}: the newest are kept`);
        if (n >= 5 && n <= 7) assert.equal(kept.length, 5, `open ${n}: the newest five`);
      }
      assert.deepEqual(game.pageErrors, []);
    });
  });

  test('the canvas is named in the accessibility tree', async () => {
    await harness.withGame({}, async (game) => {
      const named = game.page.getByRole('img', { name: /^Fernwhistle: a cat in its room/ });
      assert.equal(await named.evaluate((element) => element.id), 'canvas');
    });
  });

  test('the game\'s lines read on the page with its apostrophes and full stops', async () => {
    await harness.withGame({}, async (game) => {
      await game.page.evaluate(() => Module.onNotices("Not saved: the browser's storage for this page is full\nPicture saved."));
      assert.equal(await game.page.textContent('#status'),
        'Not saved: the browser’s storage for this page is full.\nPicture saved.');
    });
  });
});
