// Drives the browser build in Debian's headless Chromium: serves the built folder, opens the
// game in fresh browser contexts and gives bounded waits on what the page shows and stores.
'use strict';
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

const MainKey = 'purrholm_savedata_0';
const TmpKey = 'purrholm_savedata_0_tmp';
const CanvasScale = 2;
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

// One browser and one static server for a whole test file.
class WebHarness {
  static async start() {
    if (!fs.existsSync(path.join(DistDir, 'index.html'))) {
      throw new Error(`no browser build in ${DistDir}: run scripts/build_web.sh first`);
    }
    const harness = new WebHarness();
    harness.server = await startStaticServer(DistDir);
    harness.browser = await chromium.launch({ executablePath: ChromiumPath, args: ChromiumArgs });
    fs.mkdirSync(ArtifactDir, { recursive: true });
    return harness;
  }

  async stop() {
    if (this.browser) await this.browser.close();
    if (this.server) await this.server.close();
  }

  // A game in a context of its own, so that its localStorage starts empty. `beforeLoad` runs
  // in the page before the game's scripts, at every navigation; `prepare` gets the browser
  // context before the first one. Unless told otherwise, waits for the first drawn frame.
  async open({ beforeLoad, beforeLoadArg, prepare, waitForFrame = true } = {}) {
    const context = await this.browser.newContext({ viewport: { width: 800, height: 600 } });
    await context.addInitScript(recordLogFrames);
    if (beforeLoad) await context.addInitScript(beforeLoad, beforeLoadArg);
    if (prepare) await prepare(context);
    const page = await context.newPage();
    const game = new GamePage(context, page, this.server.url);
    if (waitForFrame) {
      await game.load();
    } else {
      await page.goto(this.server.url);
    }
    return game;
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
  constructor(context, page, url) {
    this.context = context;
    this.page = page;
    this.url = url;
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

  async close() {
    await this.context.close();
  }

  stats() {
    return this.page.evaluate(() => {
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

  waitForDocument(describe, condition) {
    return pollUntil(describe, async () => {
      const text = await this.item(MainKey);
      if (!text) return null;
      const doc = JSON.parse(text);
      return condition(doc) ? doc : null;
    });
  }

  // A click at a logical screen pixel, as the player's mouse would make it.
  clickLogical(x, y) {
    return this.page.locator('#canvas').click({ position: { x: x * CanvasScale, y: y * CanvasScale } });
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

  screenshot(name) {
    const file = path.join(ArtifactDir, name);
    return this.page.screenshot({ path: file }).then(() => file);
  }
}

// Where the build's file package keeps a packed file: { start, end } in index.data.
function packedFile(name) {
  const loader = fs.readFileSync(path.join(DistDir, 'index.js'), 'utf8');
  const entry = new RegExp(`"filename":"${name}","start":(\\d+),"end":(\\d+)`).exec(loader);
  if (!entry) throw new Error(`${name} is not packed into the build`);
  return { start: Number(entry[1]), end: Number(entry[2]) };
}

module.exports = {
  packedFile,
  WebHarness, GamePage, pollUntil, MainKey, TmpKey, DistDir, ArtifactDir, FramesUnderTitle,
};
