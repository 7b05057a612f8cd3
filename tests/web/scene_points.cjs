// Where a scene's objects are, read from the game's own scene files (Assets/Scenes:
// NAME.json and the drop-ins in NAME.d/), so that the phone tests tap a button by its
// name and follow the scenes when they move. A position is the centre of an object's
// rectangle, local to its parent (world for roots), in design units (720 x 1280).
'use strict';
const fs = require('fs');
const path = require('path');

const scenesDir = path.join(__dirname, '../../Assets/Scenes');
const loaded = new Map();

function sceneObjects(scene) {
  if (loaded.has(scene)) return loaded.get(scene);
  const files = [path.join(scenesDir, scene + '.json')];
  const dropIns = path.join(scenesDir, scene + '.d');
  if (fs.existsSync(dropIns))
    for (const name of fs.readdirSync(dropIns).sort()) if (name.endsWith('.json')) files.push(path.join(dropIns, name));
  const objects = files.flatMap((file) => JSON.parse(fs.readFileSync(file, 'utf8')).objects || []);
  loaded.set(scene, objects);
  return objects;
}

function find(scene, name) {
  const objects = sceneObjects(scene);
  const matches = objects.filter((o) => o.name === name);
  if (matches.length !== 1) throw new Error(`scene "${scene}" has ${matches.length} objects named "${name}"`);
  return {objects, object: matches[0]};
}

// The rectangle [x0, y0, x1, y1] of the object named NAME in SCENE, in design units.
function rectOf(scene, name) {
  const {objects, object} = find(scene, name);
  const byId = new Map(objects.map((o) => [o.id, o]));
  let x = 0, y = 0;
  for (let o = object, depth = 0; o; o = o.parent && byId.get(o.parent), depth++) {
    if (depth > 64) throw new Error(`scene "${scene}": "${name}" has a parent loop`);
    x += o.position[0];
    y += o.position[1];
  }
  const [w, h] = object.size;
  return [x - w / 2, y - h / 2, x + w / 2, y + h / 2];
}

// Its centre, the point a finger taps.
function pointOf(scene, name) {
  const [x0, y0, x1, y1] = rectOf(scene, name);
  return [(x0 + x1) / 2, (y0 + y1) / 2];
}

// A rectangle shrunk by MARGIN design units on every side (to stay off rounded corners
// and outlines when checking colours).
const inset = ([x0, y0, x1, y1], margin) => [x0 + margin, y0 + margin, x1 - margin, y1 - margin];

// An object's fill colour as [r, g, b] (its Image's "#RRGGBB").
function colourOf(scene, name) {
  const image = (find(scene, name).object.components || []).find((c) => c.type === 'Image');
  const hex = image && image.fields && image.fields.color;
  if (!/^#[0-9a-fA-F]{6}/.test(hex || '')) throw new Error(`scene "${scene}": "${name}" has no plain fill colour`);
  return [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16));
}

module.exports = {rectOf, pointOf, colourOf, inset};
