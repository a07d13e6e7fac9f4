// The game's life in the browser beyond one page load: a second tab on the same save, a
// reload, a hidden tab, the network gone, a new build.
'use strict';
const { describe, test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {
  pollUntil, startStaticServer, GamePage, MainKey, DistDir, RepoRoot,
} = require('./harness');
const {
  Caldron, Desk, StateKind, harnessForFile, waitForStt, withOwnServer,
} = require('./support');
const { stampServiceWorker } = require('../../tools/stamp_service_worker');

const WorkerFile = 'service_worker.js';
const WorkerSource = path.join(RepoRoot, 'src', 'platform', 'web', WorkerFile);

const harness = harnessForFile();

function noticeShown(game) {
  return game.evaluateBetweenLoads(() => {
    const notice = document.getElementById('elsewhere');
    return Boolean(notice && !notice.hidden);
  });
}

describe('one tab plays on the save', () => {
  const ways = [
    { name: 'with Web Locks', withoutWebLocks: false },
    { name: 'over a BroadcastChannel where Web Locks are missing', withoutWebLocks: true },
  ];
  for (const { name, withoutWebLocks } of ways) {
    const options = { beforeLoad: watchNotice, beforeLoadArg: { withoutWebLocks } };
    test(`${name}: a second tab says the game is open elsewhere, writes nothing, and takes over when the first closes`, async () => {
      await harness.withGame(options, async (first) => {
        await first.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(first, StateKind.Synthesizing);
        const stored = await first.item(MainKey);

        const second = await first.openAnotherTab({ waitForFrame: false });
        await pollUntil('the notice in the second tab', () => noticeShown(second));
        assert.match(await second.page.textContent('#elsewhere'), /open in another tab/);
        assert.equal(await second.page.evaluate(() => typeof window.purrholmStats), 'undefined',
          'the game never started in the second tab');
        await first.waitForMoreFrames(10);
        assert.equal(await first.item(MainKey), stored, 'the save is as the first tab left it');
        await second.screenshot(`second-tab${withoutWebLocks ? '-channel' : ''}.png`);

        await first.page.close();
        await second.waitForPresents(1);
        assert.equal(await noticeShown(second), false);
        await second.clickLogical(Desk.x, Desk.y);
        const doc = await waitForStt(second, StateKind.Idle);
        assert.equal(doc.start_time, JSON.parse(stored).start_time, 'the same game goes on');
        assert.deepEqual(second.pageErrors, []);
      });
    });

    test(`${name}: a reload of the one tab is not a second tab`, async () => {
      await harness.withGame(options, async (game) => {
        await game.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(game, StateKind.Synthesizing);
        for (let i = 0; i < 3; i++) {
          await game.reload();
          const texts = await game.logTexts();
          assert.ok(!texts.some((t) => t.startsWith('Exception ')), `a restore:\n${texts.join('\n')}`);
          assert.equal(await game.page.evaluate(() => window.noticeWasShown), false, 'no notice at any time');
        }
        await game.clickLogical(Desk.x, Desk.y);
        await waitForStt(game, StateKind.Idle);
      });
    });
  }
});

describe('a hidden page', () => {
  test('runs no frame while hidden, and its first frame back plays the whole hidden span', async () => {
    await harness.withGame({ beforeLoad: emulateHiddenPageAndClock }, async (game) => {
      await game.clickLogical(Caldron.x, Caldron.y);
      await waitForStt(game, StateKind.Synthesizing);
      await game.waitForMoreFrames(2);
      const hiddenAt = await game.page.evaluate(() => {
        window.setPageHidden(true);
        return window.purrholmStats.frames;
      });
      const AwayMs = 3600 * 1000;
      await game.page.evaluate((ms) => {
        window.clockAheadMs += ms;
      }, AwayMs);
      // While hidden the page's animation frames go on here (a headless browser never hides
      // a page itself): the game must not run on them.
      await game.page.evaluate(() => window.animationFramesPass(60));
      assert.equal(await game.frames(), hiddenAt, 'no frame while hidden');
      assert.equal((await game.document()).state_params.itm.length, 0);

      await game.page.evaluate(() => window.setPageHidden(false));
      const item = await game.waitForLog(/^Creating item of quality /);
      assert.equal(item.frames, hiddenAt, 'the item came within the first frame back');
      const doc = await game.waitForDocument('the item in the saved document',
        (d) => d.state_params.itm.length >= 1);
      assert.ok(doc.elapsed_time >= AwayMs / 1000, `elapsed ${doc.elapsed_time} s`);
      const hourLater = (await game.logs()).find((line) => line.frames === hiddenAt &&
        /^Elapsed time: 12\.\d+ h/.test(line.text));
      assert.ok(hourLater, 'the first frame back reached twelve game hours, an hour of real time');
    });
  });
});

describe('installable', () => {
  test('the browser finds nothing that keeps the page from being installed as an app', async () => {
    await harness.withProfile(async (game) => {
      const cdp = await game.context.newCDPSession(game.page);
      const { manifest } = await cdp.send('Page.getAppManifest');
      assert.equal(manifest.name, 'Fernwhistle');
      assert.equal(manifest.display, 'kStandalone');
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes), ['192x192', '512x512']);
      const icons = await game.page.evaluate((urls) => Promise.all(urls.map(async (url) => {
        const image = new Image();
        image.src = url;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      })), manifest.icons.map((icon) => icon.url));
      assert.deepEqual(icons, ['192x192', '512x512'], 'each icon is the size it says');
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
    });
  });
});

// The build's version and files, as its worker lists them.
function workerBuild(root) {
  const source = fs.readFileSync(path.join(root, WorkerFile), 'utf8');
  const listed = /^const Build = ([\s\S]*?);\n/.exec(source);
  return JSON.parse(listed[1]);
}

// The offline copy of a build, as the worker under `scope` names it.
function cacheName(version, scope = '/') {
  return `purrholm:${scope}:${version}`;
}

function cacheNames(game) {
  return game.page.evaluate(() => caches.keys());
}

describe('offline', () => {
  test('after one visit, a reload without network starts the game from the offline copy and it saves', async () => {
    await withOwnServer(async (server, root) => {
      const build = workerBuild(root);
      await harness.withGame({ server }, async (game) => {
        await game.waitForOfflineWorker();
        assert.deepEqual(await cacheNames(game), [cacheName(build.version)]);
        const cached = await game.page.evaluate(async (name) =>
          (await (await caches.open(name)).keys()).length, cacheName(build.version));
        assert.equal(cached, build.files.length, 'every file of the build is kept');

        server.setOffline(true);
        await game.context.setOffline(true);
        await game.reload();
        await game.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(game, StateKind.Synthesizing);
        assert.equal(await game.page.textContent('#status'), '');
        await game.screenshot('offline.png');
      });
    });
  });

  test('a first visit fetches each file once: the offline copy takes what the page already has', async () => {
    await withOwnServer(async (server, root) => {
      const build = workerBuild(root);
      await harness.withGame({ server }, async (game) => {
        await game.waitForOfflineWorker();
        const traffic = server.takeTraffic();
        assert.deepEqual(traffic.filter((file) => file.count !== 1), [], 'no file fetched twice');
        assert.deepEqual(traffic.map((file) => file.name),
          [...build.files.map((file) => file.name), WorkerFile].sort());
        const cache = cacheName(build.version);
        const kept = await game.page.evaluate(async (name) =>
          (await (await caches.open(name)).keys()).length, cache);
        assert.equal(kept, build.files.length, 'every file of the build is kept');
      });
    });
  });

  // Files the browser itself loads stay in its HTTP cache: after a new build it holds the old ones.
  const pageFileChanges = [
    { file: 'page.js', mark: '\nwindow.purrholmPage = "second";\n' },
    { file: 'index.html', mark: '<script>window.purrholmPage = "second";</script>\n' },
  ];
  for (const { file, mark } of pageFileChanges) {
    test(`a new build of ${file} is kept as the new build has it, not as the browser still holds it`, async () => {
      await withOwnServer(async (server, root) => {
        const first = workerBuild(root);
        await harness.withGame({ server }, async (game) => {
          await game.waitForOfflineWorker();
          fs.appendFileSync(path.join(root, file), mark);
          const second = stampServiceWorker(root, WorkerSource, WorkerFile, first.files.map((f) => f.name));
          server.takeTraffic();

          await game.reload();
          await pollUntil('only the new offline copy', async () => {
            const names = await cacheNames(game);
            return names.length === 1 && names[0] === cacheName(second);
          });
          const fetched = server.takeTraffic().filter((f) => f.name !== WorkerFile);
          assert.deepEqual(fetched.map((f) => `${f.name} ${f.count}x`), [`${file} 1x`],
            'the changed file fetched anew, the others taken from the browser');
          const kept = await game.page.evaluate(async ([name, wanted]) =>
            (await (await (await caches.open(name)).match(wanted)).text()), [cacheName(second), file]);
          assert.ok(kept.endsWith(mark), `the offline ${file} is the new build's`);

          server.setOffline(true);
          await game.context.setOffline(true);
          await game.reload();
          assert.equal(await game.page.evaluate(() => window.purrholmPage), 'second', 'the new page, offline');
        });
      });
    });
  }

  test('a new build replaces the offline copy as one set, never mixed with the old one', async () => {
    await withOwnServer(async (server, root) => {
      const first = workerBuild(root);
      await harness.withGame({ server }, async (game) => {
        await game.waitForOfflineWorker();

        // The new build: another index.js, which marks the page it runs in.
        fs.appendFileSync(path.join(root, 'index.js'), '\nwindow.purrholmBuild = "second";\n');
        const second = stampServiceWorker(root, WorkerSource, WorkerFile, first.files.map((f) => f.name));
        assert.notEqual(second, first.version);

        // The page still comes from the old set; its worker finds the new one and installs it.
        await game.reload();
        assert.equal(await game.page.evaluate(() => window.purrholmBuild), undefined,
          'the old set is served whole, though the server has a new index.js');
        await pollUntil('only the new offline copy', async () => {
          const names = await cacheNames(game);
          return names.length === 1 && names[0] === cacheName(second);
        });

        server.setOffline(true);
        await game.context.setOffline(true);
        await game.reload();
        assert.equal(await game.page.evaluate(() => window.purrholmBuild), 'second', 'the new set, offline');
        await game.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(game, StateKind.Synthesizing);
      });
    });
  });

  test('a build whose files do not match their hashes (a server caught mid-update) is not taken', async () => {
    await withOwnServer(async (server, root) => {
      const first = workerBuild(root);
      await harness.withGame({ server }, async (game) => {
        await game.waitForOfflineWorker();
        const indexJs = path.join(root, 'index.js');
        fs.appendFileSync(indexJs, '\nwindow.purrholmBuild = "second";\n');
        stampServiceWorker(root, WorkerSource, WorkerFile, first.files.map((f) => f.name));
        fs.appendFileSync(indexJs, '\nwindow.purrholmBuild = "half of a third";\n');

        const outcome = await game.page.evaluate(async () => {
          const registration = await navigator.serviceWorker.getRegistration();
          await registration.update();
          const worker = registration.installing;
          if (!worker) return 'no new worker';
          return new Promise((resolve) => {
            worker.addEventListener('statechange', () => {
              if (worker.state === 'redundant' || worker.state === 'installed') resolve(worker.state);
            });
          });
        });
        assert.equal(outcome, 'redundant', 'the new worker gave up');
        assert.deepEqual(await cacheNames(game), [cacheName(first.version)]);

        server.setOffline(true);
        await game.context.setOffline(true);
        await game.reload();
        assert.equal(await game.page.evaluate(() => window.purrholmBuild), undefined, 'the old set, whole');
      });
    });
  });
});

// A new build of the copy in `root`: another index.js, which marks the page it runs in.
function publishBuild(root, mark) {
  fs.appendFileSync(path.join(root, 'index.js'), `\nwindow.purrholmBuild = "${mark}";\n`);
  return stampServiceWorker(root, WorkerSource, WorkerFile, workerBuild(root).files.map((f) => f.name));
}

describe('a new build while a second tab waits', () => {
  test('the waiting tab starts on the new build\'s files alone', async () => {
    await withOwnServer(async (server, root) => {
      await harness.withGame({ server }, async (first) => {
        await first.waitForOfflineWorker();
        const old = workerBuild(root);
        const second = await first.openAnotherTab({ waitForFrame: false });
        await pollUntil('the notice in the second tab', () => noticeShown(second));
        await second.page.evaluate(() => { window.oldPageMark = true; });

        const version = publishBuild(root, 'second');
        await first.page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
        await pollUntil('only the new offline copy', async () => {
          const names = await cacheNames(first);
          return names.length === 1 && names[0] === cacheName(version);
        });
        assert.notEqual(version, old.version);
        // The waiting tab drops the old build's page for the new one, and waits again.
        await pollUntil('the waiting tab reloaded', async () =>
          (await second.evaluateBetweenLoads(() => (window.oldPageMark ? 'old' : 'new'))) === 'new');
        await pollUntil('the notice in the reloaded tab', () => noticeShown(second));

        await first.page.close();
        await second.waitForPresents(1);
        assert.equal(await second.page.evaluate(() => window.purrholmBuild), 'second',
          'the page runs the new build\'s index.js');
        await second.clickLogical(Caldron.x, Caldron.y);
        await waitForStt(second, StateKind.Synthesizing);
        assert.deepEqual(second.pageErrors, []);
        assert.ok(!second.consoleMessages.some((m) => /cannot read|unknown image/.test(m.text)),
          second.consoleMessages.map((m) => m.text).join('\n'));
      });
    });
  });
});

describe('two copies of the game on one site', () => {
  // /a/ and /b/ each hold a build; b's build changes under it.
  test('each keeps its own offline copy, and a new build of one deletes only its own old copy', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'purrholm-site-'));
    for (const scope of ['a', 'b']) fs.cpSync(DistDir, path.join(site, scope), { recursive: true });
    const bVersion = publishBuild(path.join(site, 'b'), 'b');
    const server = await startStaticServer(site);
    const context = await harness.browser.newContext();
    try {
      // Both share the site's one save, so one plays at a time.
      const a = await GamePage.openIn(context, `${server.url}a/`);
      await a.waitForOfflineWorker();
      await a.page.close();
      const b = await GamePage.openIn(context, `${server.url}b/`);
      await b.waitForOfflineWorker();
      const aVersion = workerBuild(path.join(site, 'a')).version;
      const both = (bOwn) => [cacheName(aVersion, '/a/'), cacheName(bOwn, '/b/')].join();
      await pollUntil('both offline copies', async () => (await cacheNames(b)).sort().join() === both(bVersion));

      const bNext = publishBuild(path.join(site, 'b'), 'b again');
      await b.reload();
      await pollUntil('b\'s new copy in place of its old one', async () =>
        (await cacheNames(b)).sort().join() === both(bNext));
      const cdp = await context.newCDPSession(b.page);
      assert.equal((await cdp.send('Page.getAppId')).appId, `${server.url}b/`, 'the app is the one under /b/');

      server.setOffline(true);
      await context.setOffline(true);
      await b.reload();
      assert.equal(await b.page.evaluate(() => window.purrholmBuild), 'b again');
      await b.page.close();
      const aAgain = await GamePage.openIn(context, `${server.url}a/`);
      assert.equal(await aAgain.page.evaluate(() => window.purrholmBuild), undefined, 'a plays offline, as it was');
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });
});

describe('offline copies of older builds', () => {
  // Builds before the scope was in the cache's name called their copy purrholm-<version>,
  // whichever path of the site they were under.
  test('a build deletes its own scope\'s older copies under either naming, and no other scope\'s', async () => {
    const site = fs.mkdtempSync(path.join(os.tmpdir(), 'purrholm-site-'));
    fs.cpSync(DistDir, path.join(site, 'a'), { recursive: true });
    const server = await startStaticServer(site);
    const context = await harness.browser.newContext();
    const older = [
      { name: 'purrholm-00000000000000a1', page: '/a/index.html', own: true },
      { name: 'purrholm:/a/:00000000000000a2', page: '/a/index.html', own: true },
      { name: 'purrholm-00000000000000b1', page: '/b/index.html', own: false },
      { name: 'purrholm-00000000000000a3', page: '/a/b/index.html', own: false },
      { name: 'purrholm:/a/b/:00000000000000a4', page: '/a/b/index.html', own: false },
    ];
    try {
      const seed = await context.newPage();
      await seed.goto(`${server.url}a/manifest.webmanifest`);
      await seed.evaluate((copies) => Promise.all(copies.map(async ({ name, page }) =>
        (await caches.open(name)).put(new URL(page, location.href).href, new Response('an older build')))),
      older);
      await seed.close();

      const a = await GamePage.openIn(context, `${server.url}a/`);
      await a.waitForOfflineWorker();
      const version = workerBuild(path.join(site, 'a')).version;
      const left = [cacheName(version, '/a/'), ...older.filter((c) => !c.own).map((c) => c.name)];
      assert.deepEqual((await cacheNames(a)).sort(), left.sort());
    } finally {
      await context.close();
      await server.close();
      fs.rmSync(site, { recursive: true, force: true });
    }
  });
});

// Page-side helpers, run before the game's scripts.

// Remembers whether the "open in another tab" notice ever showed; can take the Web Locks API
// away, as older browsers lack it.
function watchNotice({ withoutWebLocks }) {
  if (withoutWebLocks) Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });
  window.noticeWasShown = false;
  document.addEventListener('DOMContentLoaded', () => {
    const notice = document.getElementById('elsewhere');
    new MutationObserver(() => {
      if (!notice.hidden) window.noticeWasShown = true;
    }).observe(notice, { attributes: true });
  });
}

// The browser's hidden state as the page sees it, and a wall clock the test can move on.
function emulateHiddenPageAndClock() {
  let hidden = false;
  Object.defineProperty(Document.prototype, 'hidden', { get: () => hidden });
  Object.defineProperty(Document.prototype, 'visibilityState', { get: () => (hidden ? 'hidden' : 'visible') });
  window.setPageHidden = (value) => {
    hidden = value;
    document.dispatchEvent(new Event('visibilitychange'));
  };
  const realNow = Date.now.bind(Date);
  window.clockAheadMs = 0;
  Date.now = () => realNow() + window.clockAheadMs;
  window.animationFramesPass = (count) => new Promise((resolve) => {
    const next = () => (--count <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  });
}
