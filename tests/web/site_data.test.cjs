// The site's data package (ludo.data) holds the content as it is now: every file under
// Assets/ with its current bytes and nothing that is gone, and the build repacks it
// whenever one of them changes (the link of ludo.js depends on each). Needs no browser.
// Run by tests/web/run.sh after the build: LUDO_WEB_SITE the site, LUDO_WEB_BUILD its
// build folder.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const path = require('path');
const {execFileSync} = require('child_process');

const root = path.join(__dirname, '../..');
const site = process.env.LUDO_WEB_SITE;
const build = process.env.LUDO_WEB_BUILD;
const PACKED = '/ludo/Assets/';  // where the page's file system holds the content

function assetFiles(folder = path.join(root, 'Assets')) {
  return fs.readdirSync(folder, {withFileTypes: true}).flatMap((entry) => {
    const full = path.join(folder, entry.name);
    return entry.isDirectory() ? assetFiles(full) : [full];
  });
}
const relative = (file) => path.relative(path.join(root, 'Assets'), file).split(path.sep).join('/');

// The loader's list of packed files: {filename, start, end} for each.
function packedFiles() {
  const loader = fs.readFileSync(path.join(site, 'ludo.js'), 'utf8');
  const list = /loadPackage\((\{"files":.*?\})\)/.exec(loader);
  assert.ok(list, 'ludo.js holds the list of the packed files');
  return JSON.parse(list[1]).files;
}

test('the data package holds every asset with its current bytes, and nothing removed', () => {
  const data = fs.readFileSync(path.join(site, 'ludo.data'));
  const packed = new Map(packedFiles().filter((f) => f.filename.startsWith(PACKED))
                           .map((f) => [f.filename.slice(PACKED.length), f]));
  const assets = assetFiles();
  assert.deepStrictEqual([...packed.keys()].sort(), assets.map(relative).sort(), 'the packed files are the assets');
  for (const file of assets) {
    const entry = packed.get(relative(file));
    assert.ok(data.subarray(entry.start, entry.end).equals(fs.readFileSync(file)), `${relative(file)} is packed as it is now`);
  }
});

test('the build repacks the data when any asset changes: its link depends on each', {skip: !build && 'no LUDO_WEB_BUILD'}, () => {
  const inputs = execFileSync('ninja', ['-C', build, '-t', 'query', 'site/ludo.js'], {encoding: 'utf8'});
  const dependsOn = new Set(inputs.split('\n').map((line) => line.trim().replace(/^\|+ /, '')));
  for (const file of assetFiles()) assert.ok(dependsOn.has(file), `ludo.js depends on ${relative(file)}`);
});
