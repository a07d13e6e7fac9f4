// Measures the browser build: the size of the served files, what a first visit fetches (until
// the offline copy is complete), the time from navigation to the first drawn frame (median of
// five loads: cold, from the offline worker's copy in a new tab, and from it in a tab opened
// beforehand) and the page's own cost of a frame.
//   node tests/web/measure.js
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { WebHarness, GamePage, DistDir, MainKey } = require('./harness');

const Loads = 5;
const SampledFrames = 300;
const AbsenceHours = 24;
const SizeGoalBytes = 1000 * 1000;
const CachedFirstFrameGoalMs = 200;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function listFiles(dir, prefix = '') {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) => {
    const name = path.join(prefix, entry.name);
    return entry.isDirectory() ? listFiles(path.join(dir, entry.name), name) : [name];
  }).sort();
}

function reportSizes() {
  let total = 0;
  for (const name of listFiles(DistDir)) {
    const size = fs.statSync(path.join(DistDir, name)).size;
    total += size;
    console.log(`size ${name}: ${(size / 1024).toFixed(1)} KiB`);
  }
  const verdict = total < SizeGoalBytes ? 'under' : 'OVER';
  console.log(`size total: ${(total / 1024).toFixed(1)} KiB, ${total} bytes (${verdict} the 1 MB goal)`);
}

// Milliseconds from navigation to the page's marks and its first drawn frame.
async function loadTimes(game) {
  const stats = await game.stats();
  const marks = await game.page.evaluate(() => Object.fromEntries(
    ['purrholm-save-claimed', 'purrholm-runtime-ready', 'purrholm-main', 'purrholm-game-built'].map(
      (name) => [name, performance.getEntriesByName(name)[0].startTime])));
  return {
    claimed: marks['purrholm-save-claimed'], ready: marks['purrholm-runtime-ready'],
    main: marks['purrholm-main'], built: marks['purrholm-game-built'], frame: stats.firstPresentMs,
  };
}

function reportLoads(what, loads) {
  const list = (key) => loads.map((load) => load[key].toFixed(0)).join(', ');
  const mid = (key) => median(loads.map((load) => load[key])).toFixed(0);
  const best = Math.min(...loads.map((load) => load.frame)).toFixed(0);
  console.log(`first frame after navigation, ${what}: median ${mid('frame')} ms, best ${best} ms (${list('frame')}); ` +
    `save claimed at ${mid('claimed')} ms, files loaded and WebAssembly ready at ${mid('ready')} ms, ` +
    `main at ${mid('main')} ms, game built at ${mid('built')} ms`);
  return median(loads.map((load) => load.frame));
}

// A first visit in a fresh profile, up to the offline copy in place: every file once.
async function firstVisitTraffic(harness) {
  harness.server.takeTraffic();
  const game = await harness.open();
  await game.waitForOfflineWorker();
  await game.close();
  const traffic = harness.server.takeTraffic();
  const total = traffic.reduce((sum, file) => sum + file.bytes, 0);
  const twice = traffic.filter((file) => file.count > 1);
  for (const file of traffic) {
    console.log(`first visit fetched ${file.name}: ${file.count}x, ${(file.bytes / 1024).toFixed(1)} KiB`);
  }
  const verdict = twice.length === 0 ? 'each file once' : `OVER: ${twice.map((f) => `${f.name} ${f.count}x`).join(', ')}`;
  console.log(`first visit total: ${(total / 1024).toFixed(1)} KiB, ${total} bytes in ` +
    `${traffic.reduce((sum, file) => sum + file.count, 0)} requests (${verdict})`);
}

async function coldLoads(harness) {
  const loads = [];
  for (let i = 0; i < Loads; i++) {
    const game = await harness.open();
    loads.push(await loadTimes(game));
    await game.close();
  }
  return loads;
}

// Chromium's headless mode makes a window for every new page, and with it the window's own
// pages (the address bar's suggestions among them): several hundred milliseconds of work in
// other processes, which on a small machine runs beside the measured load. A player opens the
// game in a window that is already there, so these loads open the tab first, wait until the
// browser has gone quiet, and only then go to the game.
function chromiumCpuTicks() {
  let ticks = 0;
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('chromium')) continue;
      const fields = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      ticks += Number(fields[11]) + Number(fields[12]);  // utime and stime
    } catch (error) {
      // the process has gone meanwhile
    }
  }
  return ticks;
}

// Quiet: at most one tick (10 ms of CPU) in each of two 100 ms spells in a row.
async function untilBrowserQuiet() {
  const deadline = Date.now() + 5000;
  let before = chromiumCpuTicks();
  let quietSpells = 0;
  while (quietSpells < 2 && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    const now = chromiumCpuTicks();
    quietSpells = now - before <= 1 ? quietSpells + 1 : 0;
    before = now;
  }
}

// One visit installs the worker; every later load in the same browser profile comes from it,
// in a new tab or in one opened beforehand.
async function cachedLoads(harness, { openTabFirst = false } = {}) {
  const first = await harness.open();
  await first.waitForOfflineWorker();
  const { context, url } = first;
  await first.page.close();
  const loads = [];
  for (let i = 0; i < Loads; i++) {
    const page = await context.newPage();
    if (openTabFirst) {
      await page.goto('about:blank');
      await untilBrowserQuiet();
    }
    const game = new GamePage(context, page, url);
    await game.load();
    const fromWorker = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    if (!fromWorker) throw new Error('the page did not come from the offline worker');
    loads.push(await loadTimes(game));
    await page.close();
  }
  await context.close();
  return loads;
}

async function frameCosts(harness) {
  const game = await harness.open();
  const firstCounted = await game.frames();
  const startedAt = Date.now();
  await game.waitForFrames(firstCounted + SampledFrames, 60000);
  const counted = (await game.frames()) - firstCounted;
  const seconds = (Date.now() - startedAt) / 1000;
  console.log(`frame rate: ${(counted / seconds).toFixed(1)} frames per second`);
  const costs = (await game.stats()).frameCostsMs.slice(-SampledFrames);
  const mean = costs.reduce((sum, ms) => sum + ms, 0) / costs.length;
  console.log(`frame cost (update + draw + present) over ${costs.length} frames: ` +
    `mean ${mean.toFixed(2)} ms, median ${median(costs).toFixed(2)} ms, ` +
    `p95 ${percentile(costs, 0.95).toFixed(2)} ms, max ${Math.max(...costs).toFixed(2)} ms`);

  // The first frame after a long absence replays all of it.
  await game.clickLogical(165, 200);
  const doc = await game.waitForDocument('a saved press', (d) => d.state_params);
  doc.start_time -= AbsenceHours * 3600;
  await game.setItem(MainKey, JSON.stringify(doc));
  await game.reload();
  await game.waitForFrames(1);
  const catchUp = (await game.stats()).frameCostsMs[0];
  console.log(`first frame after ${AbsenceHours} h away (the catch-up): ${catchUp.toFixed(1)} ms`);
  await game.close();
}

async function main() {
  reportSizes();
  const harness = await WebHarness.start();
  try {
    await firstVisitTraffic(harness);
    reportLoads('cold', await coldLoads(harness));
    for (const openTabFirst of [false, true]) {
      const what = openTabFirst ? 'from the offline copy, in a tab opened beforehand' : 'from the offline copy';
      const cached = reportLoads(what, await cachedLoads(harness, { openTabFirst }));
      const verdict = cached <= CachedFirstFrameGoalMs ? 'within' : 'OVER';
      console.log(`first frame ${what}: ${verdict} the ${CachedFirstFrameGoalMs} ms goal`);
    }
    await frameCosts(harness);
  } finally {
    await harness.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
