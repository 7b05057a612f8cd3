// The web game on a phone in headless Chromium: played by touch from the profile hub
// through the menu into a match (roll, move a piece out), its profile kept over a
// reload, and each thing that can go wrong in a browser answered with a clear message
// that leaves the saved game alone. Run by tests/web/run.sh (after the web build), with
// the built site in LUDO_WEB_SITE; screenshots go to LUDO_WEB_SHOTS.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const {GamePage, colourShare, changeIn, sleep, useSite, shotsFolder, savedData} = require('./game_page.cjs');
const {rectOf, pointOf} = require('./scene_points.cjs');

const shots = shotsFolder();

// Where things are, in design units (720 x 1280), read from the scene files.
const at = {
  hubPlay: pointOf('MainMenu', 'Play'), hubName: pointOf('MainMenu', 'User Name Input'),
  hubSave: pointOf('MainMenu', 'Save Name'), hubRateUs: pointOf('MainMenu', 'Rate Us'),
  menuTwoPlayers: pointOf('Main Menu', '2 Players'), menuFox: pointOf('Main Menu', 'Avatar Choice 1'),
  redRoll: pointOf('Ludo', 'Red Dice Anchor'), greenRoll: pointOf('Ludo', 'Green Dice Anchor'),
  share: pointOf('Ludo', 'Share Button'),
  redYard: [[118, 387], [206, 387], [118, 475], [206, 475]],
  greenYard: [[513, 783], [602, 783], [513, 870], [602, 870]],
};
// The middle of a die at its anchor: white while it is that player's to roll or to move by.
const dieFace = ([x, y]) => [x - 18, y - 18, x + 18, y + 16];
const [play, nameLabel, nameField, vsComputer] = [['MainMenu', 'Play'], ['MainMenu', 'User Name'],
  ['MainMenu', 'User Name Input'], ['Main Menu', 'Play vs Computer']].map(([scene, name]) => rectOf(scene, name));
const area = {
  // Strips of the controls off their captions and edges, and the name's line.
  playButton: [play[0] + 20, play[1] + 26, play[2] - 20, play[3] - 26],
  nameLabel: [200, nameLabel[1] + 2, 520, nameLabel[3] - 2],
  nameField: [nameField[0] + 10, nameField[1] + 24, 300, nameField[3] - 24],
  vsComputer: [vsComputer[0] + 10, vsComputer[1] + 16, vsComputer[0] + 65, vsComputer[3] - 16],
  die: {red: dieFace(at.redRoll), green: dieFace(at.greenRoll)},
  yards: {red: [36, 330, 62, 540], blue: [658, 330, 684, 540], yellow: [36, 730, 62, 940], green: [658, 730, 684, 940]},
};
const colours = {
  playBrown: [93, 64, 55], vsComputerRed: [198, 40, 40], white: [255, 255, 255],
  red: [229, 57, 53], blue: [30, 136, 229], yellow: [253, 216, 53], green: [67, 160, 71],
};

const site = useSite(test);
const withContext = site.withContext;

// Taps the name field, types on the phone's keyboard (the page's hidden field gets the
// text, as from an on-screen keyboard) and saves.
async function typeName(game, name) {
  await game.tap(...at.hubName);
  assert.strictEqual(await game.value('window.ludoKeyboard'), true, 'the on-screen keyboard is asked for');
  assert.strictEqual(await game.value('document.activeElement.id'), 'typing');
  await game.page.evaluate((text) => {
    const field = document.getElementById('typing');
    field.value = ' ' + text;
    field.dispatchEvent(new InputEvent('input', {inputType: 'insertText', data: text}));
  }, name);
  await sleep(300);
  await game.tap(...at.hubSave);
}

// A profile saved first, in a page of its own: the hub's picture with the name on it.
async function saveAProfile(context) {
  const game = await GamePage.open(context, site.base + '?no-ads');
  await typeName(game, 'Ana');
  await game.saved();
  const picture = await game.shot();
  await game.page.close();
  return picture;
}

test('a phone plays a match by touch: menu, avatar, two players, roll, a piece out of its yard', async () => {
  await withContext(async (context) => {
    const game = await GamePage.open(context, site.base + '?seed=1&no-ads');
    assert.strictEqual(await game.value('window.ludoNotice'), undefined);
    const hub = await game.shot(path.join(shots, 'web-phone-hub.png'));
    assert.ok(colourShare(hub, area.playButton, colours.playBrown) > 0.5, 'the hub shows its Avatar & Menu button');

    await game.tap(...at.hubPlay);
    const menu = await game.shot(path.join(shots, 'web-phone-menu.png'));
    assert.ok(colourShare(menu, area.vsComputer, colours.vsComputerRed) > 0.5, 'the menu shows "Play vs Computer"');
    await game.tap(...at.menuFox);
    await game.tap(...at.menuTwoPlayers);
    await sleep(500);
    const board = await game.shot();
    for (const [yard, rect] of Object.entries(area.yards))
      assert.ok(colourShare(board, rect, colours[yard]) > 0.6, `the board shows the ${yard} yard`);

    // Roll for whoever's turn it is until someone rolls a six and moves a piece out.
    const turn = (image) => ['red', 'green'].find((who) => colourShare(image, area.die[who], colours.white, 60) > 0.4);
    let moved = false;
    for (let roll = 0; roll < 40 && !moved; roll++) {
      let before = await game.shot(), who = turn(before);
      for (let wait = 0; !who && wait < 10; wait++) {  // a move or a die still in motion
        await sleep(300);
        before = await game.shot();
        who = turn(before);
      }
      assert.ok(who, `a player has the die before roll ${roll + 1}`);
      await game.tap(...at[who + 'Roll']);  // (the first tap also hides the offer of the rules)
      await sleep(1500);
      if (turn(await game.shot()) !== who) continue;  // no six: the turn passed on
      const yard = at[who + 'Yard'];
      await game.tap(...yard[0]);  // (a piece the game moved out by itself stays moved)
      await sleep(1500);
      const out = await game.shot(path.join(shots, 'web-phone-match.png'));
      const slots = yard.map(([x, y]) => [x - 25, y - 25, x + 25, y + 25]);
      moved = slots.some((slot) => changeIn(before, out, slot) > 20);
    }
    // Share: a whole PNG goes to the browser (the share sheet, or a download here).
    await game.tap(...at.share);
    await game.page.waitForFunction('window.ludoShared !== undefined', {timeout: 10000});
    const shared = await game.value('window.ludoShared');
    assert.strictEqual(shared.name, 'Ludo.png');
    assert.ok(shared.bytes > 10000, `the shared picture has ${shared.bytes} bytes`);
    assert.deepStrictEqual(game.problems.filter((p) => !/referenced object is missing/.test(p)), []);
  });
});

test('the profile survives a reload: a name typed on the on-screen keyboard', async () => {
  await withContext(async (context) => {
    const game = await GamePage.open(context, site.base + '?no-ads');
    const fresh = await game.shot();
    await typeName(game, 'Ana');
    assert.strictEqual(await game.value('document.activeElement.id'), 'canvas', 'the keyboard is put away');
    await game.saved();
    const changed = await game.shot(path.join(shots, 'web-phone-profile.png'));
    assert.ok(changeIn(fresh, changed, area.nameField) > 10, 'the name field shows the name');

    await game.page.reload({waitUntil: 'load'});
    await game.settled();
    const reloaded = await game.shot(path.join(shots, 'web-phone-reloaded.png'));
    assert.ok(changeIn(fresh, changed, area.nameLabel) > 10, 'the profile shows the name');
    assert.ok(changeIn(changed, reloaded, area.nameLabel) < 2, 'the name is kept over the reload');
  });
});

test('a store link opens as an https page in a new tab', async () => {
  await withContext(async (context) => {
    // The link is not followed: this machine talks to no outside host.
    const game = await GamePage.open(context, site.base + '?no-ads', {beforeLoad: () => { window.open = () => null; }});
    await game.tap(...at.hubRateUs);
    const opened = await game.value('window.ludoOpened || []');
    assert.strictEqual(opened.length, 1);
    assert.match(opened[0], /^https:\/\/play\.google\.com\/store\/apps\/details\?id=[\w.]+$/);
  });
});

test('a second tab is refused while the first goes on playing', async () => {
  await withContext(async (context) => {
    const first = await GamePage.open(context, site.base);
    const second = await GamePage.open(context, site.base);
    assert.strictEqual(await second.value('window.ludoNotice'), 'Ludo is already open');
    assert.strictEqual(await second.value('window.ludoFirstFrame'), undefined, 'the second tab never starts');
    assert.strictEqual(await first.value('window.ludoNotice'), undefined);
  });
});

// What a browser may lack or refuse, made so before the page's own script runs.
const refusals = [
  {name: 'no WebAssembly', before: () => { delete window.WebAssembly; }, notice: 'Ludo cannot run here', says: /WebAssembly/},
  {
    name: 'no WebGL',
    before: () => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : getContext.call(this, kind, ...rest);
      };
    },
    notice: 'Ludo cannot run here', says: /WebGL/,
  },
];
for (const refusal of refusals) {
  test(`${refusal.name}: a clear message instead of the game`, async () => {
    await withContext(async (context) => {
      const game = await GamePage.open(context, site.base, {beforeLoad: refusal.before});
      assert.strictEqual(await game.value('window.ludoNotice'), refusal.notice);
      assert.match(await game.value('document.getElementById("notice-text").textContent'), refusal.says);
      assert.strictEqual(await game.value('window.ludoFirstFrame'), undefined);
    });
  });
}

test('storage refused (private mode): the game plays and says nothing will be kept', async () => {
  await withContext(async (context) => {
    const game = await GamePage.open(context, site.base, {
      beforeLoad: () => {
        IDBFactory.prototype.open = () => { throw new DOMException('refused', 'SecurityError'); };
      },
    });
    assert.ok(await game.value('window.ludoFirstFrame !== undefined'), 'the game starts');
    assert.match(await game.value('window.ludoBanner'), /does not let the game store data/);
  });
});

test('a saved store the game cannot use: a clear message, and the file left as it was', async () => {
  await withContext(async (context) => {
    const damaged = Buffer.from('not a preferences store\n'.repeat(200));
    await savedData.write(context, site.base, 'prefs.sqlite3', damaged);
    const game = await GamePage.open(context, site.base + '?no-ads');
    assert.strictEqual(await game.value('window.ludoNotice'), 'Ludo could not start');
    assert.match(await game.value('document.getElementById("notice-text").textContent'),
                 /prefs\.sqlite3.*Nothing you had saved was changed\./s);
    assert.strictEqual(await game.value('window.ludoFirstFrame'), undefined);
    await game.page.close();
    assert.ok(damaged.equals(await savedData.read(context, site.base, 'prefs.sqlite3')), 'the file was changed');
  });
});

test('a failed download: a clear message, and the saved game untouched', async () => {
  await withContext(async (context) => {
    const withName = await saveAProfile(context);

    for (const file of ['ludo.wasm', 'ludo.data', 'ludo.js']) {
      const page = await context.newPage();
      await page.setRequestInterception(true);
      page.on('request', (r) => (r.url().endsWith('/' + file) ? r.abort() : r.continue()));
      const game = new GamePage(page);
      await page.setViewport(require('./game_page.cjs').phone);
      await page.goto(site.base, {waitUntil: 'load'});
      await game.settled();
      assert.strictEqual(await game.value('window.ludoNotice'), 'Ludo could not be loaded', `without ${file}`);
      await page.close();
    }
    const again = await GamePage.open(context, site.base + '?no-ads');
    assert.ok(changeIn(withName, await again.shot(), area.nameLabel) < 2, 'the name saved before is still there');
  });
});

test('storage full: the player is told, and what was saved before stays', async () => {
  await withContext(async (context) => {
    const savedOnce = await saveAProfile(context);

    const full = await GamePage.open(context, site.base + '?no-ads', {
      beforeLoad: () => {
        const put = IDBObjectStore.prototype.put;
        window.ludoDiskFull = false;
        IDBObjectStore.prototype.put = function (...args) {
          if (window.ludoDiskFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
          return put.apply(this, args);
        };
      },
    });
    await full.page.evaluate(() => { window.ludoDiskFull = true; });
    await typeName(full, 'Zed');
    await full.page.waitForFunction('/out of storage space/.test(window.ludoBanner || "")', {timeout: 10000});
    await full.page.close();

    const after = await GamePage.open(context, site.base + '?no-ads');
    assert.ok(changeIn(savedOnce, await after.shot(), area.nameLabel) < 2, 'the last whole save is what loads');
  });
});
