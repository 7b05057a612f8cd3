// Memory over time in a match: the game in headless Chromium, tapped from the hub into a
// two-player match and left there; every SAMPLE seconds it prints the size of the
// game's WebAssembly heap and of the page's JavaScript heap, and at the end whether
// either grew after the first minute.
//
//     node soak.cjs SITE_FOLDER [MINUTES=10] [SAMPLE=30]
'use strict';
const path = require('path');
const {serve} = require(path.join(__dirname, '../../scripts/web/serve.cjs'));
const {GamePage, launch, sleep} = require(path.join(__dirname, '../../tests/web/game_page.cjs'));

(async () => {
  const [site, minutes = '10', every = '30'] = process.argv.slice(2);
  const server = await serve(site);
  const browser = await launch();
  try {
    const game = await GamePage.open(browser, `http://127.0.0.1:${server.address().port}/?no-ads`);
    await game.tap(360, 1109);  // Play
    await game.tap(490, 218);   // Not now (the first start's offer of the rules)
    await game.tap(360, 763);   // 2 Players
    const cdp = await game.page.createCDPSession();
    await cdp.send('Performance.enable');
    const samples = [];
    const end = Date.now() + Number(minutes) * 60000;
    for (;;) {
      const {metrics} = await cdp.send('Performance.getMetrics');
      const js = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
      const wasm = await game.value('window.ludoHeapBytes()');
      samples.push({t: samples.length * Number(every), wasm, js});
      console.log(`${samples.length * Number(every) - Number(every)} s: wasm heap ${(wasm / 1048576).toFixed(1)} MB, ` +
                  `JS heap ${(js / 1048576).toFixed(1)} MB`);
      if (Date.now() >= end) break;
      await sleep(Number(every) * 1000);
    }
    const settled = samples[Math.min(samples.length - 1, Math.ceil(60 / Number(every)))];
    const last = samples[samples.length - 1];
    console.log(`wasm heap after the first minute ${settled.wasm} bytes, at the end ${last.wasm} bytes: ` +
                (last.wasm > settled.wasm ? 'GREW' : 'no growth'));
    console.log(`JS heap after the first minute ${(settled.js / 1048576).toFixed(1)} MB, at the end ` +
                `${(last.js / 1048576).toFixed(1)} MB`);
  } finally {
    await browser.close();
    server.close();
  }
})().catch((err) => {
  console.error(`soak: ${err.stack || err}`);
  process.exit(1);
});
