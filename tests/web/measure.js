// Measures the browser build: the size of the served files, the time from navigation to the
// first drawn frame (median of five fresh loads) and the page's own cost of a frame.
//   node tests/web/measure.js
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const { WebHarness, DistDir, MainKey } = require('./harness');

const Loads = 5;
const SampledFrames = 300;
const AbsenceHours = 24;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function reportSizes() {
  let total = 0;
  for (const name of fs.readdirSync(DistDir).sort()) {
    const size = fs.statSync(path.join(DistDir, name)).size;
    total += size;
    console.log(`size ${name}: ${(size / 1024).toFixed(1)} KiB`);
  }
  console.log(`size total: ${(total / 1024).toFixed(1)} KiB (${(total / 1048576).toFixed(3)} MiB)`);
}

async function main() {
  reportSizes();
  const harness = await WebHarness.start();
  try {
    const firstFrames = [];
    const runtimeReady = [];
    for (let i = 0; i < Loads; i++) {
      const game = await harness.open();
      firstFrames.push((await game.stats()).firstPresentMs);
      runtimeReady.push(await game.page.evaluate(
        () => performance.getEntriesByName('purrholm-runtime-ready')[0].startTime));
      await game.close();
    }
    const list = (values) => values.map((ms) => ms.toFixed(0)).join(', ');
    console.log(`first frame after navigation: median ${median(firstFrames).toFixed(0)} ms ` +
      `(${list(firstFrames)})`);
    console.log(`of which files loaded and WebAssembly ready: median ` +
      `${median(runtimeReady).toFixed(0)} ms (${list(runtimeReady)})`);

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
  } finally {
    await harness.stop();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
