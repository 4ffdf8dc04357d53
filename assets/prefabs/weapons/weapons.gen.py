#!/usr/bin/env python3
# Writes the weapon templates (models, sound objects, tracers, the first-person minigun and its
# beam), their materials and fire sounds (python3 assets/prefabs/weapons/weapons.gen.py).
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.join(HERE, '..', '..')
_id = [0]


def nid():
    _id[0] += 1
    return _id[0]


def part(name, mesh, mat, pos, scale, euler=None, comps=None, children=None):
    t = {'position': pos, 'scale': scale}
    if euler:
        t['euler'] = euler
    o = {'id': nid(), 'name': name, 'transform': t,
         'components': ([{'type': 'MeshRenderer', 'mesh': 'mesh:' + mesh, 'materials': ['material:weapons/' + mat]}]
                        if mesh else []) + (comps or [])}
    if children:
        o['children'] = children
    return o


def write_prefab(name, root):
    with open(os.path.join(HERE, name + '.prefab.json'), 'w') as f:
        json.dump({'objects': [root]}, f, indent=1)
        f.write('\n')


def model(name, parts):

    write_prefab(name, {'id': nid(), 'name': name, 'components': [], 'children': parts})


# Models in the avatar's hand (the manager doubles their size): +z is the muzzle.
model('sniper', [part('Stock', 'cube', 'wood', [0, 0, -0.12], [0.03, 0.05, 0.16]),
                 part('Body', 'cube', 'gunmetal', [0, 0.01, 0.05], [0.028, 0.035, 0.2]),
                 part('Barrel', 'cylinder', 'gunmetal', [0, 0.015, 0.26], [0.012, 0.12, 0.012], [90, 0, 0]),
                 part('Scope', 'cylinder', 'gunmetal', [0, 0.05, 0.05], [0.02, 0.07, 0.02], [90, 0, 0])])
model('rifle', [part('Stock', 'cube', 'olive', [0, 0, -0.1], [0.03, 0.045, 0.12]),
                part('Body', 'cube', 'gunmetal', [0, 0.01, 0.04], [0.03, 0.04, 0.18]),
                part('Magazine', 'cube', 'gunmetal', [0, -0.05, 0.06], [0.022, 0.07, 0.03], [15, 0, 0]),
                part('Barrel', 'cylinder', 'gunmetal', [0, 0.015, 0.2], [0.01, 0.07, 0.01], [90, 0, 0])])
model('pistol', [part('Grip', 'cube', 'gunmetal', [0, -0.04, -0.02], [0.025, 0.07, 0.03], [15, 0, 0]),
                 part('Slide', 'cube', 'gunmetal', [0, 0.005, 0.03], [0.026, 0.03, 0.1])])
model('minigun', [part('Body', 'cube', 'gunmetal', [0, 0, 0], [0.06, 0.06, 0.16]),
                  part('Barrels', 'cylinder', 'gunmetal', [0, 0, 0.18], [0.05, 0.12, 0.05], [90, 0, 0])])
model('rocket_launcher', [part('Tube', 'cylinder', 'olive', [0, 0.02, 0.05], [0.05, 0.25, 0.05], [90, 0, 0]),
                          part('Grip', 'cube', 'gunmetal', [0, -0.04, 0], [0.025, 0.06, 0.03])])

# The first-person minigun: under the camera, its barrel cluster spins about its z axis.

root = nid()
barrel = part('Barrel', None, None, [0, 0, 0.35], [1, 1, 1], children=[
    part('Tube%d' % i, 'cylinder', 'gunmetal', [0.035 * x, 0.035 * y, 0], [0.025, 0.25, 0.025], [90, 0, 0])
    for i, (x, y) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])])
muzzle = part('Muzzle', None, None, [0, 0, 0.62], [1, 1, 1])
write_prefab('minigun_fps', {'id': root, 'name': 'MinigunFPS', 'components': [
    {'type': 'MinigunWeapon', 'barrelObject': {'ref': barrel['id']}, 'muzzleObject': {'ref': muzzle['id']}}],
    'children': [part('Housing', 'cube', 'gunmetal', [0, 0, 0.05], [0.16, 0.16, 0.36]),
                 part('Handle', 'cube', 'olive', [0, 0.12, 0.05], [0.04, 0.05, 0.2]), barrel, muzzle]})

# Beams and tracers: a BeamEffect stretching its child along +z.
def beam(name, mat, length, width, color, fade, fade_on_start, destroy):

    write_prefab(name, {'id': nid(), 'name': name, 'components': [
        {'type': 'BeamEffect', 'length': length, 'width': width, 'color': color, 'fadeTime': fade,
         'fadeOnStart': fade_on_start, 'destroyWhenFaded': destroy}],
        'children': [part('Core', 'cube', mat, [0, 0, length / 2], [width, width, length])]})


beam('minigun_beam', 'beam', 40, 0.03, [1, 0.15, 0.1, 0.85], 0.3, False, False)
beam('tracer', 'tracer', 12, 0.05, [1, 0.9, 0.5, 0.9], 0.25, True, True)
beam('tracer_fever', 'tracer', 14, 0.08, [1, 0.35, 0.9, 1], 0.35, True, True)


write_prefab('rocket', {'id': nid(), 'name': 'Rocket', 'components': [], 'children': [
    part('Body', 'cylinder', 'olive', [0, 0, 0], [0.12, 0.3, 0.12], [90, 0, 0]),
    part('Head', 'cone', 'rocket', [0, 0, 0.35], [0.12, 0.15, 0.12], [90, 0, 0]),
    part('Flame', 'sphere', 'tracer', [0, 0, -0.35], [0.12, 0.12, 0.2])]})

# One sound object per weapon kind: the fire sound differs, the rest are shared.
def sounds(name, fire):

    kids, refs = [], {}
    for field, clip in [('soundFire', fire), ('soundAimin', 'aim_in'), ('soundZoomin', 'zoom_in'),
                        ('soundZoomout', 'zoom_out'), ('soundBoltAction', 'bolt_action'), ('soundReload', 'reload')]:
        # Effects: the player's sound switch mutes them through the mixer.
        o = {'id': nid(), 'name': field,
             'components': [{'type': 'AudioSource', 'clip': 'clip:' + clip, 'outputAudioMixerGroup': 'SFX'}]}
        kids.append(o)
        refs[field] = {'ref': o['id'], 'component': 'AudioSource'}
    write_prefab(name, {'id': nid(), 'name': name, 'components': [dict({'type': 'WeaponSound'}, **refs)],
                        'children': kids})


for n, fire in [('sound_sniper', 'shot_sniper'), ('sound_rifle', 'shot_rifle'), ('sound_pistol', 'shot_pistol'),
                ('sound_minigun', 'shot_minigun'), ('sound_rocket', 'shot_rocket')]:
    sounds(n, fire)

MATERIALS = {
    'gunmetal': {'shader': 'LitColor', 'color': '#2F3338'},
    'wood': {'shader': 'LitColor', 'color': '#7A4B28'},
    'olive': {'shader': 'LitColor', 'color': '#556B2F'},
    'rocket': {'shader': 'LitColor', 'color': '#8E1B12'},
    'tracer': {'shader': 'Additive', 'color': [1, 0.9, 0.5, 0.9]},
    'beam': {'shader': 'Additive', 'color': [1, 0.15, 0.1, 0.85]},
}
for n, m in MATERIALS.items():
    with open(os.path.join(ASSETS, 'materials', 'weapons', n + '.material.json'), 'w') as f:
        json.dump(m, f)
        f.write('\n')


def noise(start, dur, gain, seed, cutoff, kind='lowpass', release=0.2):
    return {'oscillator': 'noise', 'start': start, 'duration': dur, 'gain': gain, 'seed': seed,
            'envelope': {'attack': 0.001, 'decay': dur, 'sustain': 0.4, 'release': release},
            'filter': {'type': kind, 'cutoff': cutoff}}


def tone(osc, f0, f1, start, dur, gain, release=0.1):
    return {'oscillator': osc, 'frequency': f0, 'sweepTo': f1, 'start': start, 'duration': dur, 'gain': gain,
            'envelope': {'attack': 0.001, 'decay': dur, 'sustain': 0.3, 'release': release}}


SOUNDS = {
    'shot_sniper': [noise(0, 0.03, 0.95, 11, 3000, release=0.35), tone('sine', 140, 40, 0, 0.08, 0.9, 0.3),
                    noise(0.05, 0.2, 0.3, 12, 500, release=0.6)],
    'shot_rifle': [noise(0, 0.015, 0.8, 13, 4500, release=0.12), tone('sine', 220, 90, 0, 0.03, 0.5, 0.08)],
    'shot_pistol': [noise(0, 0.012, 0.7, 14, 5000, release=0.1), tone('triangle', 320, 120, 0, 0.02, 0.4, 0.06)],
    'shot_minigun': [noise(0, 0.008, 0.6, 15, 6000, 'highpass', 0.05), tone('square', 180, 150, 0, 0.01, 0.15, 0.03)],
    'shot_rocket': [noise(0, 0.4, 0.7, 16, 900, release=0.5), tone('sine', 90, 30, 0, 0.3, 0.6, 0.4)],
    'aim_in': [tone('triangle', 600, 900, 0, 0.05, 0.4, 0.05)],
    'zoom_in': [tone('triangle', 900, 1300, 0, 0.03, 0.3, 0.03)],
    'zoom_out': [tone('triangle', 1100, 600, 0, 0.05, 0.3, 0.05)],
    'bolt_action': [noise(0, 0.01, 0.8, 17, 2500, 'highpass', 0.03), noise(0.18, 0.015, 0.9, 18, 1800, 'highpass', 0.04),
                    tone('square', 700, 350, 0.18, 0.02, 0.2, 0.02)],
}
for n, layers in SOUNDS.items():
    with open(os.path.join(ASSETS, 'sounds', n + '.sound.json'), 'w') as f:
        json.dump({'gain': 0.8, 'layers': layers}, f)
        f.write('\n')
