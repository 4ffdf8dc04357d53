#!/usr/bin/env python3
# Writes assets/scenes/Roulette.scene.json (python3 assets/scenes/Roulette.gen.py): the roulette
# bonus stages of rows 21, 30 and 39. The camera rig, the HUD, the screens, the effects and the
# sounds are the Sandbox scene's; each stage brings its own wheel.
import importlib.util, json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location('sandbox_gen', os.path.join(HERE, 'Sandbox.gen.py'))
sb = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sb)
obj, ref, stage = sb.obj, sb.ref, sb.stage

COUNTER_ID = 40  # the coin counter in the HUD canvas
SLOT_COLOURS = ['roulette/red', 'roulette/yellow', 'roulette/green', 'roulette/blue']


def mesh(name, shape, material, pos=(0, 0, 0), euler=None, scale=None):
    return obj(name, pos, euler=euler, scale=scale, comps=[
        {'type': 'MeshRenderer', 'mesh': 'mesh:' + shape, 'materials': ['material:' + material]}])


def slot(i, angle, radius):
    # Wheel-local: y faces the player, z is up on screen while the wheel stands still.
    a = math.radians(angle)
    value = obj('Value', (0, 0.16, 0.08), euler=(90, 0, 0), comps=[
        {'type': 'TextMesh', 'text': '10', 'fontSize': 72, 'characterSize': 0.008, 'color': [0.1, 0.08, 0.05, 1]}])
    coin = mesh('Coin', 'cylinder', 'roulette/gold', (0, 0.14, -0.34), scale=(0.22, 0.02, 0.22))
    o = obj(f'Slot {i}', (round(radius * math.sin(a), 4), 0, round(radius * math.cos(a), 4)), tag='StaticObject',
            children=[mesh('Disk', 'cylinder', SLOT_COLOURS[i % len(SLOT_COLOURS)], scale=(1.25, 0.06, 1.25)),
                      value, coin])
    o['components'] = [{'type': 'SphereCollider', 'radius': 0.62},
                       {'type': 'RouletteObject', 'pointText': {'ref': value['id'], 'component': 'TextMesh'},
                        'goldIcon': ref(coin), 'hitMaterial': 'material:roulette/hit'}]
    return o


def roulette(name, slots, sets, speed, centre=(0, 3.6, 19.0), radius=2.3):
    targets = [slot(i, 360.0 * i / slots, radius) for i in range(slots)]
    wheel = obj('Wheel', centre, euler=(-90, 0, 0), children=[
        mesh('Board', 'cylinder', 'roulette/board', (0, -0.08, 0), scale=(6.6, 0.05, 6.6)),
        mesh('Rim', 'cylinder', 'roulette/gold', (0, -0.1, 0), scale=(7.0, 0.04, 7.0)),
        mesh('Hub', 'cylinder', 'roulette/gold', (0, 0.02, 0), scale=(0.9, 0.08, 0.9)),
    ] + targets)
    post = mesh('Post', 'cube', 'props/stone', (centre[0], centre[1] / 2 - 0.3, centre[2] + 0.4),
                scale=(0.5, centre[1] - 0.6, 0.3))
    # "Sky": a point above the wheel for scripts that miss on purpose.
    st = stage(name, [wheel, post, obj('Sky', (0, 40, 19))])
    runner = obj('RouletteStage', comps=[{
        'type': 'RouletteStage', 'rouletteStage': {'ref': st['id'], 'component': 'Stage'},
        'rouletteObject': ref(wheel), 'rouletteSpeed': speed, 'rouletteGoldUI': {'ref': COUNTER_ID},
        'rouletteTargets': [{'ref': t['id'], 'component': 'RouletteObject'} for t in targets],
        'roulettePoints': sets}])
    st['children'].append(runner)
    return st


STAGES = [
    lambda: roulette('Roulette_01', 8, ['100,50', '50,100,20', '200'], 60.0),
    lambda: roulette('Roulette_02', 8, ['150,80', '100,100', '300,10'], 80.0),
    lambda: roulette('Roulette_03', 10, ['200,150,100', '500', '250,50,50'], 100.0),
]


def counter():
    # The coin counter the slots' coins fly to: a coin and "+ N" under the coin balance.
    return {'id': COUNTER_ID, 'name': 'RouletteGold', 'components': [
        {'type': 'RectTransform', 'anchorMin': [1, 1], 'anchorMax': [1, 1], 'anchoredPosition': [-230, -330],
         'sizeDelta': [360, 110]},
        {'type': 'FitSafeArea'}],
        'children': [
            {'name': 'Text', 'components': [
                {'type': 'RectTransform', 'anchoredPosition': [40, 0], 'sizeDelta': [280, 100]},
                {'type': 'Text', 'text': '+ 0', 'fontSize': 64, 'alignment': 'MiddleLeft', 'raycastTarget': False,
                 'color': [1, 0.85, 0.25, 1], 'effect': 'Outline', 'effectColor': [0, 0, 0, 0.7]}]},
            {'name': 'Coin', 'components': [
                {'type': 'RectTransform', 'anchoredPosition': [-130, 0], 'sizeDelta': [80, 80]},
                {'type': 'Image', 'sprite': 'sprite:hud/disc', 'color': [1, 0.78, 0.2, 1], 'raycastTarget': False}]}]}


def scene():
    doc = sb.scene()
    for o in doc['objects']:
        if o.get('name') == 'Stages':
            o['children'] = [s() for s in STAGES]
        if o.get('name') == 'Canvas':
            o['children'].insert(2, counter())
    return doc


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'Roulette.scene.json')
    with open(out, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
