// Every scene and panel of the web game on a phone, reached by touch: the profile hub
// (About, money, a full-screen ad, a track's scene), the menu (rules, settings, custom
// match), a match (emotes, the radio, the dice panel, settings, the leave dialog) and a
// saved match resumed and played to its win screen. Buttons are found by their names in
// the scene files (scene_points.cjs); each screen is checked by the pixels of a control
// only it shows. Run by tests/web/run.sh, like phone.test.cjs.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const {execFileSync} = require('child_process');
const {GamePage, colourShare, changeIn, sleep, useSite, shotsFolder, savedData} = require('./game_page.cjs');
const {rectOf, pointOf, colourOf, inset} = require('./scene_points.cjs');

const shots = shotsFolder();
const site = useSite(test);
// The full-screen ad's Close control, made by the ads stand-in in code, not in a scene.
const closeAd = {rect: [547, 15, 697, 75], colour: [236, 239, 241]};

async function withGame(query, body, {before} = {}) {
  await site.withContext(async (context) => {
    if (before) await before(context);
    const game = await GamePage.open(context, site.base + query);
    await body(game);
    assert.deepStrictEqual(game.problems.filter((p) => !/referenced object is missing/.test(p)), []);
  });
}

// Whether a screenshot shows the control NAME of SCENE: most of its face (off the
// rounded corners) in its own fill colour, or the share MIN of it for a panel whose
// face is mostly covered by what it holds.
const shows = (image, scene, name, min = 0.5) =>
  colourShare(image, inset(rectOf(scene, name), 8), colourOf(scene, name), 40) > min;

// Taps a control by name, then checks the screen shows SCENE's control EXPECTED (and
// saves the screenshot as FILE when given). Returns the screenshot.
async function tapTo(game, [scene, name], [expectScene, expected, min], file) {
  await game.tap(...pointOf(scene, name));
  const image = await game.shot(file && path.join(shots, file));
  assert.ok(shows(image, expectScene, expected, min), `after tapping "${name}" the screen shows "${expected}"`);
  return image;
}

test('the hub, its splash, a track\'s scene and the menu\'s panels, all by touch', async () => {
  await withGame('?seed=1&no-ads', async (game) => {
    const hub = await game.shot();
    assert.ok(shows(hub, 'MainMenu', 'Play'), 'the game opens on the profile hub');
    await tapTo(game, ['MainMenu', 'About'], ['MainMenu', 'Splash Canvas']);
    await tapTo(game, ['MainMenu', 'Splash Canvas'], ['MainMenu', 'Play']);  // "Tap to continue"
    const richer = await tapTo(game, ['MainMenu', '+5 Money'], ['MainMenu', 'Play']);
    assert.ok(changeIn(hub, richer, rectOf('MainMenu', 'Money Value')) > 5, 'the money shown goes up');
    // A track opens its own scene, and its Back comes home.
    await tapTo(game, ['MainMenu', 'Track UP'], ['Zentor 1', 'Back'], 'web-phone-track.png');
    await tapTo(game, ['Zentor 1', 'Back'], ['MainMenu', 'Play']);

    await tapTo(game, ['MainMenu', 'Play'], ['Main Menu', '2 Players']);
    await tapTo(game, ['Main Menu', 'How To Play Button'], ['Main Menu', 'How To Play Close'], 'web-phone-rules.png');
    await tapTo(game, ['Main Menu', 'How To Play Close'], ['Main Menu', '2 Players']);
    const settings = await tapTo(game, ['Main Menu', 'Settings Button'], ['Main Menu', 'Settings Close'],
                                 'web-phone-settings.png');
    const aidOn = await tapTo(game, ['Main Menu', 'Colour-blind aid Switch'], ['Main Menu', 'Settings Close']);
    const aidRow = rectOf('Main Menu', 'Colour-blind aid Switch');
    assert.ok(changeIn(settings, aidOn, [aidRow[0] - 120, aidRow[1], aidRow[0], aidRow[3]]) > 5, 'the aid shows "On"');
    await tapTo(game, ['Main Menu', 'Settings Close'], ['Main Menu', '2 Players']);
    const custom = await tapTo(game, ['Main Menu', 'Custom match'], ['Main Menu', 'Play Custom Match'],
                               'web-phone-custom-match.png');
    const seated = await tapTo(game, ['Main Menu', 'Blue Seat'], ['Main Menu', 'Play Custom Match']);
    assert.ok(changeIn(custom, seated, rectOf('Main Menu', 'Blue Seat')) > 5, 'the blue seat changes kind');
    await tapTo(game, ['Main Menu', 'Back From Custom Match'], ['Main Menu', 'Custom match']);
    await tapTo(game, ['Main Menu', 'Profile'], ['MainMenu', 'Play']);
  });
});

test('with ads on, a full-screen ad covers the hub and its Close gives it back', async () => {
  await withGame('?seed=1', async (game) => {
    await game.tap(...pointOf('MainMenu', 'Watch an Ad'));
    await sleep(1500);
    const ad = await game.shot(path.join(shots, 'web-phone-ad.png'));
    assert.ok(colourShare(ad, inset(closeAd.rect, 10), closeAd.colour, 30) > 0.5, 'the ad shows its Close');
    assert.ok(!shows(ad, 'MainMenu', 'Play'), 'the ad covers the hub');
    await game.tap((closeAd.rect[0] + closeAd.rect[2]) / 2, (closeAd.rect[1] + closeAd.rect[3]) / 2);
    assert.ok(shows(await game.shot(), 'MainMenu', 'Play'), 'the hub is back');
  });
});

test('a match\'s panels by touch: emotes, the radio, the dice panel, settings, the leave dialog', async () => {
  await withGame('?seed=1&no-ads', async (game) => {
    await tapTo(game, ['MainMenu', 'Play'], ['Main Menu', '2 Players']);
    await tapTo(game, ['Main Menu', '2 Players'], ['Ludo', 'Rules Offer Not Now']);  // the first match offers the rules
    await tapTo(game, ['Ludo', 'Rules Offer Not Now'], ['Ludo', 'Settings Button']);
    await sleep(500);
    const before = await game.shot();
    const picker = await tapTo(game, ['Ludo', 'Emote Button'], ['Ludo', 'Emote Picker', 0.2], 'web-phone-emotes.png');
    const sent = await tapTo(game, ['Ludo', 'SimpleSmile'], ['Ludo', 'Settings Button']);
    assert.ok(changeIn(picker, sent, rectOf('Ludo', 'Emote Picker')) > 10, 'the picker closes');
    assert.ok(changeIn(before, sent, rectOf('Ludo', 'Player 1 Emote')) > 10, 'red\'s emote shows beside its panel');

    // The radio: pause and play change the button, the next track its title beside them.
    const paused = await tapTo(game, ['Ludo', 'Play Pause'], ['Ludo', 'Settings Button']);
    assert.ok(changeIn(sent, paused, rectOf('Ludo', 'Play Pause')) > 5, 'the radio shows it is paused');
    const title = rectOf('Ludo', 'Radio Track');
    const next = await tapTo(game, ['Ludo', 'Next Track'], ['Ludo', 'Settings Button']);
    assert.ok(changeIn(paused, next, title) > 3, 'the radio names the next track');

    await tapTo(game, ['Ludo', 'Dice Button'], ['Ludo', 'Dice Close'], 'web-phone-dice.png');
    await tapTo(game, ['Ludo', 'Dice All matches'], ['Ludo', 'Dice Close']);
    await tapTo(game, ['Ludo', 'Dice Close'], ['Ludo', 'Settings Button']);
    assert.ok(!shows(await game.shot(), 'Ludo', 'Dice Close'), 'the dice panel closes');
    await tapTo(game, ['Ludo', 'Settings Button'], ['Ludo', 'Settings Close']);
    await tapTo(game, ['Ludo', 'Settings Close'], ['Ludo', 'Settings Button']);
    await tapTo(game, ['Ludo', 'Leave Button'], ['Ludo', 'Leave Dialog Stay']);
    await tapTo(game, ['Ludo', 'Leave Dialog Stay'], ['Ludo', 'Settings Button']);
    await tapTo(game, ['Ludo', 'Leave Button'], ['Ludo', 'Leave Dialog Leave']);
    await tapTo(game, ['Ludo', 'Leave Dialog Leave'], ['Main Menu', '2 Players']);
  });
});

// A saved match (two computer colours; red has three pieces home and the fourth five
// squares from the end) written into the browser's storage as the game keeps it: a
// preferences store in the IndexedDB folder of the page.
const savedMatch = 'version=1;mode=2;custom=1;seats=hard,hard,person,person;isAi=0;turn=RED;' +
  'steps=57,57,57,52/0,0,0,0/0,0,0,0/0,0,0,0;home=3,0,0,0;announced=0,0,0,0;paths=57,57,57,57;lastMoved=none;die=0';
async function placeStore(context, rows) {
  const store = execFileSync('python3', [path.join(__dirname, 'make_prefs_store.py'), ...rows]).toString();
  await savedData.write(context, site.base, 'prefs.sqlite3', Buffer.from(store, 'base64'));
}

test('a saved match is offered, resumed by touch and played to its win screen', async () => {
  await withGame('?seed=1&no-ads', async (game) => {
    assert.ok(shows(await game.shot(), 'MainMenu', 'Resume match'), 'the hub offers the saved match');
    await tapTo(game, ['MainMenu', 'Resume match'], ['Ludo', 'Settings Button']);
    let over = null;
    for (let wait = 0; wait < 60 && !over; wait++) {  // the computers play it out
      await sleep(1000);
      const image = await game.shot();
      if (shows(image, 'Ludo', 'Match Over Menu')) over = image;
    }
    assert.ok(over, 'the match ends on its match-over screen');
    await sleep(1500);  // the celebration settles
    await game.shot(path.join(shots, 'web-phone-match-over.png'));
    await tapTo(game, ['Ludo', 'Match Over Menu'], ['Main Menu', '2 Players']);
    // A decided match is no longer offered.
    const hub = await tapTo(game, ['Main Menu', 'Profile'], ['MainMenu', 'Play']);
    assert.ok(!shows(hub, 'MainMenu', 'Resume match'), 'the hub offers no resume');
  }, {before: (context) => placeStore(context, ['SavedMatch=' + savedMatch])});
});
