// Writes the offline worker of a build: the worker's source with, in front of it, the build's
// version and the hash of each file it keeps. Run by the build after every link; the tests
// run it too, to make a "new build" out of a changed file.
//   node stamp_service_worker.js <dist folder> <worker source> <output name> <file>...
'use strict';
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');

const VersionLength = 16;

function stampServiceWorker(distDir, workerSource, outputName, fileNames) {
  const files = fileNames.map((name) => {
    const digest = crypto.createHash('sha256').update(fs.readFileSync(path.join(distDir, name)));
    return { name, integrity: `sha256-${digest.digest('base64')}` };
  });
  const source = fs.readFileSync(workerSource, 'utf8');
  const whole = crypto.createHash('sha256').update(source);
  for (const file of files) whole.update(`${file.name}\n${file.integrity}\n`);
  const version = whole.digest('hex').slice(0, VersionLength);
  const build = JSON.stringify({ version, files }, null, 2);
  fs.writeFileSync(path.join(distDir, outputName), `const Build = ${build};\n\n${source}`);
  return version;
}

if (require.main === module) {
  const [distDir, workerSource, outputName, ...fileNames] = process.argv.slice(2);
  if (!outputName || fileNames.length === 0) {
    console.error('usage: stamp_service_worker.js <dist> <worker source> <output> <file>...');
    process.exit(2);
  }
  stampServiceWorker(distDir, workerSource, outputName, fileNames);
}

module.exports = { stampServiceWorker };
