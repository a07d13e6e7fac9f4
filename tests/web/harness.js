// Drives the browser build in Debian's headless Chromium: serves the built folder, opens the
// game in fresh browser contexts and gives bounded waits on what the page shows and stores.
'use strict';
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { startStaticServer } = require('./static_server');

const RepoRoot = path.resolve(__dirname, '..', '..');
const DistDir = process.env.PURRHOLM_WEB_DIST || path.join(RepoRoot, 'build-web', 'dist');
const ArtifactDir = process.env.PURRHOLM_WEB_ARTIFACTS || path.join(RepoRoot, 'build-web', 'artifacts');
const ChromiumPath = process.env.PURRHOLM_CHROMIUM || '/usr/bin/chromium';
const ChromiumArgs = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

const LaunchOptions = { executablePath: ChromiumPath, args: ChromiumArgs };

const MainKey = 'purrholm_savedata_0';
const TmpKey = 'purrholm_savedata_0_tmp';
const ScreenWidth = 320;
const ScreenHeight = 240;
const DefaultTimeoutMs = 20000;
const PollIntervalMs = 25;
// The title card covers the first 225 frames of every run.
const FramesUnderTitle = 225;

async function pollUntil(describe, condition, timeoutMs = DefaultTimeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${timeoutMs} ms waiting for ${describe}`);
    await new Promise((resolve) => setTimeout(resolve, PollIntervalMs));
  }
}

function parsedOrNull(text) {
  try {
    return text ? JSON.parse(text) : null;
  } catch (error) {
    return null;
  }
}

// One browser and one static server for a whole test file.
class WebHarness {
  static async start() {
    const harness = new WebHarness();
    await harness.launch();
    return harness;
  }

  async launch() {
    if (!fs.existsSync(path.join(DistDir, 'index.html'))) {
      throw new Error(`no browser build in ${DistDir}: run scripts/build_web.sh first`);
    }
    this.server = await startStaticServer(DistDir);
    this.browser = await chromium.launch(LaunchOptions);
    fs.mkdirSync(ArtifactDir, { recursive: true });
  }

  async stop() {
    if (this.browser) await this.browser.close();
    if (this.server) await this.server.close();
  }

  // A browser profile of its own on disk, as a browser's normal (not private) window has:
  // some things, installing a web app among them, are only offered there.
  async withProfile(scenario) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'purrholm-profile-'));
    const context = await chromium.launchPersistentContext(dir, LaunchOptions);
    try {
      const game = await GamePage.openIn(context, this.server.url);
      await scenario(game);
    } finally {
      await context.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }

  // A game in a context of its own, so that its localStorage starts empty. `beforeLoad` runs
  // in the page before the game's scripts, at every navigation; `prepare` gets the browser
  // context before the first one; `contextOptions` are Playwright's (viewport, touch...);
  // `server` serves instead of the harness's own. Unless told otherwise, waits for the first
  // drawn frame.
  async open({ beforeLoad, beforeLoadArg, prepare, contextOptions, server, waitForFrame = true } = {}) {
    const context = await this.browser.newContext({ viewport: { width: 800, height: 600 }, ...contextOptions });
    await context.addInitScript(recordLogFrames);
    if (beforeLoad) await context.addInitScript(beforeLoad, beforeLoadArg);
    if (prepare) await prepare(context);
    const game = await GamePage.openIn(context, (server || this.server).url, { waitForFrame });
    game.ownsContext = true;
    return game;
  }

  // Runs a scenario on a game opened with `open(options)` and closes it whatever happens. The
  // page must not raise a script error meanwhile.
  async withGame(options, scenario) {
    const game = await this.open(options);
    try {
      await scenario(game);
      assert.deepEqual(game.pageErrors, [], 'the page raised no script errors');
    } finally {
      await game.close();
    }
  }
}

// Runs in the page: remembers every console line with the number of frames finished when it
// was printed, so a test can tell what happened within the first frame.
function recordLogFrames() {
  const log = console.log.bind(console);
  window.purrholmLog = [];
  console.log = (...parts) => {
    const frames = window.purrholmStats ? window.purrholmStats.frames : 0;
    window.purrholmLog.push({ text: parts.join(' '), frames });
    log(...parts);
  };
}

class GamePage {
  // A new page (a tab) in the context, on the game's address.
  static async openIn(context, url, { waitForFrame = true } = {}) {
    const game = new GamePage(context, await context.newPage(), url);
    if (waitForFrame) {
      await game.load();
    } else {
      await game.page.goto(url);
    }
    return game;
  }

  constructor(context, page, url) {
    this.context = context;
    this.page = page;
    this.url = url;
    this.ownsContext = false;
    this.pageErrors = [];
    this.consoleMessages = [];
    page.on('pageerror', (error) => this.pageErrors.push(error.message));
    page.on('console', (message) => this.consoleMessages.push({ type: message.type(), text: message.text() }));
  }

  async load() {
    await this.page.goto(this.url);
    await this.waitForPresents(1);
  }

  async reload() {
    await this.page.reload();
    await this.waitForPresents(1);
  }

  // Another tab on the same game, sharing this one's storage.
  openAnotherTab(options) {
    return GamePage.openIn(this.context, this.url, options);
  }

  async close() {
    if (this.ownsContext) {
      await this.context.close();
    } else {
      await this.page.close();
    }
  }

  // Like page.evaluate, but a page caught between two documents (it reloads itself, say, when a
  // new build takes over) answers `undefined` instead of failing the poll that asked.
  async evaluateBetweenLoads(fn, arg) {
    try {
      return await this.page.evaluate(fn, arg);
    } catch (error) {
      if (/context was destroyed|Cannot find context|navigat/i.test(error.message)) return undefined;
      throw error;
    }
  }

  stats() {
    return this.evaluateBetweenLoads(() => {
      const stats = window.purrholmStats;
      return stats && { ...stats, frameCostsMs: [...stats.frameCostsMs] };
    });
  }

  async frames() {
    const stats = await this.stats();
    return stats ? stats.frames : 0;
  }

  waitForPresents(count) {
    return pollUntil(`${count} presented frames`, async () => {
      const stats = await this.stats();
      return stats && stats.presents >= count;
    });
  }

  waitForFrames(count, timeoutMs = DefaultTimeoutMs) {
    return pollUntil(`${count} frames`, async () => (await this.frames()) >= count, timeoutMs);
  }

  async waitForMoreFrames(count) {
    await this.waitForFrames((await this.frames()) + count);
  }

  waitUntilTitleGone() {
    return this.waitForFrames(FramesUnderTitle + 5, DefaultTimeoutMs);
  }

  // Console lines of the current page load, each with the frames finished before it.
  logs() {
    return this.page.evaluate(() => window.purrholmLog);
  }

  async logTexts() {
    return (await this.logs()).map((line) => line.text);
  }

  waitForLog(pattern) {
    return pollUntil(`a console line matching ${pattern}`, async () =>
      (await this.logs()).find((line) => pattern.test(line.text)));
  }

  // Any console message of the page's life, standard error included.
  waitForConsole(pattern) {
    return pollUntil(`a console message matching ${pattern}`, async () =>
      this.consoleMessages.find((message) => pattern.test(message.text)));
  }

  item(key) {
    return this.page.evaluate((k) => window.localStorage.getItem(k), key);
  }

  setItem(key, value) {
    return this.page.evaluate(([k, v]) => window.localStorage.setItem(k, v), [key, value]);
  }

  async document() {
    const text = await this.item(MainKey);
    return text === null ? null : JSON.parse(text);
  }

  // A stored text that is not (yet) a document, such as a damaged one the game has not saved
  // over, is waited past like any other; a timeout names the last text seen.
  async waitForDocument(describe, condition) {
    let last = null;
    try {
      return await pollUntil(describe, async () => {
        last = await this.item(MainKey);
        const doc = parsedOrNull(last);
        return doc !== null && condition(doc) ? doc : null;
      });
    } catch (error) {
      error.message += `; the stored document was ${last}`;
      // What the game did meanwhile: whether its frames ran, and what it said last.
      const frames = await this.frames().catch(() => 'unknown');
      const said = await this.logs().catch(() => []);
      error.message += `; ${frames} frames; the game's last lines: ` +
        JSON.stringify((said || []).slice(-6).map(({ text, frames: at }) => `${at}: ${text}`));
      throw error;
    }
  }

  // Where the canvas shows: its box in CSS pixels and the device pixel ratio.
  canvasBox() {
    return this.page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      return { x: box.x, y: box.y, width: box.width, height: box.height, ratio: window.devicePixelRatio };
    });
  }

  // The page position of a point of the logical screen, at whatever size it shows.
  async pagePoint(x, y) {
    const box = await this.canvasBox();
    return { x: box.x + x * box.width / ScreenWidth, y: box.y + y * box.height / ScreenHeight };
  }

  // A click at a point of the logical screen, as the player's mouse would make it: the
  // middle of the pixel unless the point has a fraction.
  async clickLogical(x, y) {
    const point = await this.pagePoint(middle(x), middle(y));
    await this.page.mouse.click(point.x, point.y);
  }

  // The same with a finger (needs a context with touch).
  async tapLogical(x, y) {
    const point = await this.pagePoint(middle(x), middle(y));
    await this.page.touchscreen.tap(point.x, point.y);
  }

  // Colours of a logical screen rectangle, one 0xRRGGBB number per pixel, row by row.
  pixels(x, y, width, height) {
    return this.page.evaluate(([rx, ry, rw, rh]) => {
      const canvas = document.getElementById('canvas');
      const data = canvas.getContext('2d').getImageData(rx, ry, rw, rh).data;
      const out = [];
      for (let i = 0; i < data.length; i += 4) out.push((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
      return out;
    }, [x, y, width, height]);
  }

  // Has the browser itself decode PNG pictures (Buffers) onto canvases of their size, then runs
  // `measure(canvases, arg)` in the page and gives back what it returns.
  async measurePictures(pngs, measure, arg) {
    await this.page.evaluate(decodePictures, pngs.map((png) => png.toString('base64')));
    return this.page.evaluate(`(${measure})(window.purrholmPictures, ${JSON.stringify(arg)})`);
  }

  // How many pixels of two PNG pictures of the same size differ by more than a trace of
  // smoothing.
  differingPixels(pngA, pngB) {
    return this.measurePictures([pngA, pngB], (canvases) => {
      const [a, b] = canvases.map((canvas) =>
        canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data);
      if (a.length !== b.length) return Infinity;
      let differing = 0;
      for (let i = 0; i < a.length; i += 4) {
        const distance = Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
        if (distance > 24) differing++;
      }
      return differing;
    });
  }

  waitForOfflineWorker() {
    return pollUntil('the offline worker active', () => this.page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return Boolean(registration && registration.active && registration.active.state === 'activated');
    }));
  }

  screenshot(name) {
    const file = path.join(ArtifactDir, name);
    return this.page.screenshot({ path: file }).then(() => file);
  }
}

// Runs in the page: decodes PNG pictures given in base64 onto canvases of their own, kept in
// window.purrholmPictures for the evaluation that follows.
async function decodePictures(pictures) {
  window.purrholmPictures = await Promise.all(pictures.map(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return canvas;
  }));
}

function middle(coordinate) {
  return Number.isInteger(coordinate) ? coordinate + 0.5 : coordinate;
}

// Where the build's file package keeps a packed file: { start, end } in index.data.
function packedFile(name) {
  const loader = fs.readFileSync(path.join(DistDir, 'index.js'), 'utf8');
  const entry = new RegExp(`"filename":"${name}","start":(\\d+),"end":(\\d+)`).exec(loader);
  if (!entry) throw new Error(`${name} is not packed into the build`);
  return { start: Number(entry[1]), end: Number(entry[2]) };
}

module.exports = {
  packedFile, startStaticServer,
  WebHarness, GamePage, pollUntil, MainKey, TmpKey, DistDir, ArtifactDir, RepoRoot, FramesUnderTitle,
  ScreenWidth, ScreenHeight,
};
