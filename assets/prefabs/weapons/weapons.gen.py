#!/usr/bin/env python3
# Writes the weapon templates (models, sound objects, tracers, the first-person minigun and its
# beam), their materials (python3 assets/prefabs/weapons/weapons.gen.py).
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


# Models in the avatar's hand (the manager doubles their size): +z is the muzzle. One model per
# weapon, so each reads as its own in the inventory preview.
def scope(z, length, radius, mat='gunmetal', y=0.05):
    return [part('Scope', 'cylinder', mat, [0, y, z], [radius, length, radius], [90, 0, 0]),
            part('ScopeMount', 'cube', 'gunmetal', [0, y - 0.022, z], [0.012, 0.02, 0.03]),
            part('ScopeLens', 'cylinder', 'lens', [0, y, z + length], [radius * 0.9, 0.004, radius * 0.9], [90, 0, 0])]


def barrel(z, length, radius, mat='gunmetal', y=0.015):
    return part('Barrel', 'cylinder', mat, [0, y, z + length], [radius, length, radius], [90, 0, 0])


def bolt(z):
    return part('BoltHandle', 'cylinder', 'steel', [0.03, 0.015, z], [0.008, 0.025, 0.008], [0, 0, 90])


MODELS = {
    # semi-automatic marksman rifle, wood furniture
    'halvern': [part('Stock', 'cube', 'wood', [0, 0, -0.12], [0.03, 0.05, 0.16]),
                part('Body', 'cube', 'gunmetal', [0, 0.01, 0.05], [0.028, 0.035, 0.2]),
                part('Magazine', 'cube', 'gunmetal', [0, -0.035, 0.06], [0.02, 0.04, 0.035]),
                barrel(0.15, 0.12, 0.012)] + scope(0.05, 0.07, 0.02),
    # bolt action, olive stock, long thin barrel
    'corvane': [part('Stock', 'cube', 'olive', [0, -0.005, -0.13], [0.03, 0.055, 0.18]),
                part('Cheek', 'cube', 'olive', [0, 0.03, -0.1], [0.026, 0.015, 0.08]),
                part('Body', 'cube', 'gunmetal', [0, 0.01, 0.05], [0.026, 0.032, 0.2]),
                bolt(0.0), barrel(0.15, 0.15, 0.01)] + scope(0.04, 0.08, 0.022),
    # bolt action in sand finish, muzzle brake, big objective lens
    'vessaro': [part('Stock', 'cube', 'sand', [0, 0, -0.12], [0.032, 0.06, 0.17]),
                part('Body', 'cube', 'sand', [0, 0.01, 0.05], [0.03, 0.036, 0.21]),
                bolt(0.01), barrel(0.16, 0.15, 0.011),
                part('Brake', 'cube', 'gunmetal', [0, 0.015, 0.47], [0.024, 0.024, 0.04])]
               + scope(0.05, 0.09, 0.026, 'gunmetal', 0.055),
    # heavy anti-materiel rifle: thick barrel, bipod, box brake
    'brakkon': [part('Stock', 'cube', 'gunmetal', [0, 0, -0.14], [0.036, 0.06, 0.16]),
                part('Pad', 'cube', 'rubber', [0, 0, -0.225], [0.038, 0.065, 0.012]),
                part('Body', 'cube', 'gunmetal', [0, 0.012, 0.06], [0.04, 0.045, 0.24]),
                part('Magazine', 'cube', 'steel', [0, -0.04, 0.08], [0.03, 0.05, 0.045]),
                barrel(0.18, 0.2, 0.017),
                part('Brake', 'cube', 'steel', [0, 0.015, 0.6], [0.045, 0.03, 0.05]),
                part('BipodL', 'cylinder', 'steel', [-0.02, -0.05, 0.32], [0.006, 0.06, 0.006], [0, 0, 20]),
                part('BipodR', 'cylinder', 'steel', [0.02, -0.05, 0.32], [0.006, 0.06, 0.006], [0, 0, -20])]
               + scope(0.06, 0.1, 0.03, 'gunmetal', 0.065),
    # assault rifle: curved magazine, carry handle
    'raskel': [part('Stock', 'cube', 'olive', [0, 0, -0.1], [0.03, 0.045, 0.12]),
               part('Body', 'cube', 'gunmetal', [0, 0.01, 0.04], [0.03, 0.04, 0.18]),
               part('Magazine', 'cube', 'gunmetal', [0, -0.05, 0.06], [0.022, 0.07, 0.03], [15, 0, 0]),
               part('Handle', 'cube', 'gunmetal', [0, 0.045, 0.03], [0.012, 0.015, 0.09]),
               part('Handguard', 'cube', 'olive', [0, 0.01, 0.16], [0.032, 0.034, 0.08]),
               barrel(0.17, 0.06, 0.01)],
    # compact carbine: straight magazine, red-dot sight, folding stock
    'tessit': [part('Stock', 'cube', 'rubber', [0, 0.01, -0.09], [0.012, 0.04, 0.1]),
               part('Body', 'cube', 'polymer', [0, 0.01, 0.03], [0.03, 0.04, 0.15]),
               part('Magazine', 'cube', 'polymer', [0, -0.05, 0.05], [0.02, 0.065, 0.028]),
               part('Sight', 'cube', 'gunmetal', [0, 0.042, 0.03], [0.018, 0.02, 0.03]),
               part('SightDot', 'sphere', 'reddot', [0, 0.045, 0.047], [0.006, 0.006, 0.004]),
               barrel(0.1, 0.06, 0.009)],
    # heavy service pistol, bright slide
    'ombrel': [part('Grip', 'cube', 'wood', [0, -0.04, -0.02], [0.026, 0.07, 0.032], [15, 0, 0]),
               part('Slide', 'cube', 'steel', [0, 0.005, 0.035], [0.028, 0.032, 0.12]),
               part('Muzzle', 'cylinder', 'gunmetal', [0, 0.005, 0.1], [0.008, 0.008, 0.008], [90, 0, 0])],
    # compact pistol with an orange grip
    'nimbet': [part('Grip', 'cube', 'orange', [0, -0.035, -0.02], [0.022, 0.06, 0.028], [12, 0, 0]),
               part('Slide', 'cube', 'polymer', [0, 0.004, 0.025], [0.022, 0.026, 0.085])],
    # six-barrel minigun in the avatar's hands (the first-person one is separate)
    'whirlan': [part('Body', 'cube', 'gunmetal', [0, 0, 0], [0.06, 0.06, 0.16]),
                part('Drum', 'cylinder', 'olive', [0.06, -0.02, -0.02], [0.05, 0.03, 0.05], [0, 0, 90]),
                part('Handle', 'cube', 'rubber', [0, 0.05, 0.02], [0.015, 0.02, 0.08])]
               + [part('Tube%d' % i, 'cylinder', 'steel', [0.018 * x, 0.018 * y, 0.2], [0.01, 0.12, 0.01], [90, 0, 0])
                  for i, (x, y) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])],
    # shoulder launcher with the rocket's head showing
    'thundrel': [part('Tube', 'cylinder', 'olive', [0, 0.02, 0.05], [0.05, 0.25, 0.05], [90, 0, 0]),
                 part('Warhead', 'cone', 'rocket', [0, 0.02, 0.34], [0.045, 0.06, 0.045], [90, 0, 0]),
                 part('Sight', 'cube', 'gunmetal', [-0.04, 0.06, 0.05], [0.015, 0.03, 0.04]),
                 part('Grip', 'cube', 'gunmetal', [0, -0.04, 0], [0.025, 0.06, 0.03])],
}
for n, parts in MODELS.items():
    model(n, parts)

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
beam('tracer_rifle', 'tracer_rifle', 8, 0.03, [1, 0.75, 0.3, 0.85], 0.15, True, True)
beam('tracer_heavy', 'tracer_heavy', 16, 0.08, [1, 0.55, 0.2, 1], 0.35, True, True)


write_prefab('rocket', {'id': nid(), 'name': 'Rocket', 'components': [], 'children': [
    part('Body', 'cylinder', 'olive', [0, 0, 0], [0.12, 0.3, 0.12], [90, 0, 0]),
    part('Head', 'cone', 'rocket', [0, 0, 0.35], [0.12, 0.15, 0.12], [90, 0, 0]),
    part('Flame', 'sphere', 'tracer', [0, 0, -0.35], [0.12, 0.12, 0.2])]})

# One sound object per weapon, holding that weapon's own clips (assets/sounds/sounds.gen.py).
def sounds(name):

    kids, refs = [], {}
    for field, clip in [('soundFire', 'fire'), ('soundAimin', 'aimin'), ('soundZoomin', 'zoomin'),
                        ('soundZoomout', 'zoomout'), ('soundBoltAction', 'bolt'), ('soundReload', 'reload')]:
        # Effects: the player's sound switch mutes them through the mixer.
        o = {'id': nid(), 'name': field,
             'components': [{'type': 'AudioSource', 'clip': 'clip:weapon_%s_%s' % (name, clip),
                             'outputAudioMixerGroup': 'SFX'}]}
        kids.append(o)
        refs[field] = {'ref': o['id'], 'component': 'AudioSource'}
    write_prefab('sound_' + name, {'id': nid(), 'name': 'sound_' + name,
                                   'components': [dict({'type': 'WeaponSound'}, **refs)], 'children': kids})


for n in MODELS:
    sounds(n)

MATERIALS = {
    'gunmetal': {'shader': 'LitColor', 'color': '#2F3338'},
    'wood': {'shader': 'LitColor', 'color': '#7A4B28'},
    'olive': {'shader': 'LitColor', 'color': '#556B2F'},
    'rocket': {'shader': 'LitColor', 'color': '#8E1B12'},
    'tracer': {'shader': 'Additive', 'color': [1, 0.9, 0.5, 0.9]},
    'beam': {'shader': 'Additive', 'color': [1, 0.15, 0.1, 0.85]},
    'tracer_rifle': {'shader': 'Additive', 'color': [1, 0.75, 0.3, 0.85]},
    'tracer_heavy': {'shader': 'Additive', 'color': [1, 0.55, 0.2, 1]},
    'steel': {'shader': 'LitColor', 'color': '#8C9196'},
    'sand': {'shader': 'LitColor', 'color': '#B89B6A'},
    'rubber': {'shader': 'LitColor', 'color': '#1B1B1D'},
    'polymer': {'shader': 'LitColor', 'color': '#26292C'},
    'orange': {'shader': 'LitColor', 'color': '#D2691E'},
    'lens': {'shader': 'Unlit', 'color': '#3A6EA5'},
    'reddot': {'shader': 'Unlit', 'color': '#FF2020'},
}
for n, m in MATERIALS.items():
    with open(os.path.join(ASSETS, 'materials', 'weapons', n + '.material.json'), 'w') as f:
        json.dump(m, f)
        f.write('\n')

