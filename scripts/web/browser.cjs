// Starts Debian's Chromium headless for the web tests and benchmarks, through
// puppeteer-core (found on NODE_PATH, installed by node_setup.sh). Every launch gets a
// fresh profile folder, removed when the browser closes.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

// A phone in portrait: the size of a common 6.1" phone, touch, no mouse.
const phone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'ludo-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--user-data-dir=${profile}`];
  // Chromium's sandbox cannot start as root; a normal user keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profile, protocolTimeout: 60000,
  });
  browser.once('disconnected', () => {
    try {
      fs.rmSync(profile, {recursive: true, force: true, maxRetries: 10, retryDelay: 100});
    } catch {
      // Chromium's last writes may outlive it by a moment; a leftover folder in /tmp is harmless.
    }
  });
  return browser;
}

module.exports = {launch, phone};
