// Where the start of the web game goes, stage by stage, beside the bare SDL2 + SDL2_ttf
// program: both served the same way from 127.0.0.1 and loaded alternately into fresh
// browser contexts on a phone-sized viewport (as compare.cjs). Each stage is timed from
// navigation, by hooks set before the page's first script (nothing in the pages
// changes): the downloads (resource timing), the WebAssembly compile and instantiate,
// the saved-data folder read from IndexedDB, main() (emscripten calls
// onRuntimeInitialized just before it), the first WebGL context, and the first frame.
// Prints each stage's median in ms.
//
//     node start_stages.cjs GAME_FOLDER BARE_FOLDER [RUNS] [GAME_QUERY]
'use strict';
const {alternately, inFreshPage, median} = require('./alternately.cjs');

const [gameDir, bareDir, runsArg, gameQuery = '?no-ads'] = process.argv.slice(2);
const runs = Number(runsArg || 21);

// Runs in the page before its own scripts: records when each stage starts and ends.
function hookStages() {
  const stages = (window.ludoStages = {});
  const now = () => performance.now();
  const around = (name, promise) => {
    stages[name + ' start'] = stages[name + ' start'] || now();
    return promise.then((value) => {
      stages[name + ' end'] = stages[name + ' end'] || now();
      return value;
    });
  };
  for (const name of ['compileStreaming', 'compile', 'instantiateStreaming', 'instantiate']) {
    const original = WebAssembly[name];
    if (!original) continue;
    WebAssembly[name] = function (...args) {
      return around(`wasm ${/compile/.test(name) ? 'compile' : 'instantiate'}`, original.apply(this, args));
    };
  }
  // The game's context on its canvas, and any other made before it (a page's check).
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const name = this.id === 'canvas' ? 'webgl context' : 'webgl check';
    const first = /webgl/.test(kind) && !stages[name + ' start'];
    if (first) stages[name + ' start'] = now();
    const context = getContext.call(this, kind, ...rest);
    if (first) stages[name + ' end'] = now();
    return context;
  };
  if (navigator.locks) {
    const request = navigator.locks.request.bind(navigator.locks);
    navigator.locks.request = (name, options, callback) => {
      stages['tab lock asked'] = now();
      return request(name, options, (lock) => {
        stages['tab lock answered'] = now();
        return callback(lock);
      });
    };
  }
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (name, ...rest) {
    const request = open.call(this, name, ...rest);
    const key = `IndexedDB open "${name}"`;
    if (!stages[key + ' start']) {
      stages[key + ' start'] = now();
      request.addEventListener('success', () => { stages[key + ' end'] = now(); });
    }
    return request;
  };
  // The module factory: its options get hooks around the saved-data read and main().
  let factory;
  Object.defineProperty(window, 'createModule', {
    configurable: true,
    get: () => factory,
    set: (made) => {
      factory = made && function (options = {}) {
        const preRun = [].concat(options.preRun || []).map((step) => (m) => {
          const syncfs = m.FS.syncfs;
          m.FS.syncfs = function (populate, callback) {
            if (populate && !stages['saved data read start']) {
              stages['saved data read start'] = now();
              return syncfs.call(this, populate, (error) => {
                stages['saved data read end'] = now();
                callback(error);
              });
            }
            return syncfs.call(this, populate, callback);
          };
          step(m);
        });
        const ready = options.onRuntimeInitialized;
        stages['factory called'] = now();
        return made(Object.assign({}, options, {
          preRun,
          onRuntimeInitialized: () => {
            stages['main() starts'] = now();
            if (ready) ready();
          },
        }));
      };
    },
  });
}

async function measure(browser, url) {
  return inFreshPage(browser, url, hookStages, (page) => page.evaluate(() => {
    const stages = Object.assign({}, window.ludoStages);
    for (const r of performance.getEntriesByType('resource')) {
      const name = r.name.split('/').pop().split('?')[0];
      if (!/\.(js|wasm|data)$/.test(name)) continue;
      stages[`${name} download start`] = r.startTime;
      stages[`${name} download end`] = r.responseEnd;
    }
    const nav = performance.getEntriesByType('navigation')[0];
    stages['page loaded (DOMContentLoaded)'] = nav.domContentLoadedEventEnd;
    stages['first frame'] = window.ludoFirstFrame;
    return stages;
  }));
}

(async () => {
  if (!gameDir || !bareDir) {
    console.error('usage: node start_stages.cjs GAME_FOLDER BARE_FOLDER [RUNS] [GAME_QUERY]');
    process.exit(2);
  }
  const results = await alternately({gameDir, bareDir, gameQuery, runs}, measure);
  console.log(`runs: ${runs} of each, alternately; medians in ms from navigation`);
  for (const name of ['game', 'bare']) {
    const keys = [...new Set(results[name].flatMap((r) => Object.keys(r)))];
    const rows = keys.map((key) => [key, median(results[name].filter((r) => key in r).map((r) => r[key]))]);
    rows.sort((a, b) => a[1] - b[1]);
    console.log(`${name}:`);
    for (const [key, ms] of rows) console.log(`  ${ms.toFixed(1).padStart(7)}  ${key}`);
  }
})().catch((err) => {
  console.error(`start_stages: ${err.stack || err}`);
  process.exit(1);
});
