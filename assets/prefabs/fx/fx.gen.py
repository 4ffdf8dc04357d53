#!/usr/bin/env python3
# Writes the particle effect templates of assets/prefabs/fx (python3 assets/prefabs/fx/fx.gen.py).
# Each template is a root particle system with a ParticleReturner (so its pooled copy goes back
# once the particles die) and optional child systems; pools start them, so none plays on awake.
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
_id = [0]


def nid():
    _id[0] += 1
    return _id[0]


def ps(lifetime, speed, size, color, burst, shape='Sphere', radius=0.1, angle=25, gravity=0.0, fade=None,
       material='fx/spark', duration=0.5, looping=False, rate=0, grow=None, space='World'):
    if len(color) == 1:
        color = color[0]
    c = {'type': 'ParticleSystem', 'duration': duration, 'looping': looping, 'playOnAwake': looping,
         'startLifetime': lifetime, 'startSpeed': speed, 'startSize': size, 'startRotation': [0, 360],
         'startColor': color, 'gravityModifier': gravity, 'simulationSpace': space, 'rateOverTime': rate,
         'bursts': [{'time': 0, 'count': burst}] if burst else [], 'shape': shape, 'radius': radius, 'angle': angle,
         'material': 'material:' + material}
    if fade:
        c.update({'colorOverLifetimeEnabled': True, 'colorOverLifetimeStart': fade[0], 'colorOverLifetimeEnd': fade[1]})
    if grow:
        c.update({'sizeOverLifetimeEnabled': True, 'sizeOverLifetime': grow})
    return c


def fx(name, root, children=(), returner=True, extra=()):
    comps = [root]
    if returner:
        comps.append({'type': 'ParticleReturner'})
    comps += list(extra)
    o = {'id': nid(), 'name': name, 'transform': {'position': [0, 0, 0]}, 'components': comps}
    if children:
        o['children'] = [{'id': nid(), 'name': n, 'transform': {'position': [0, 0, 0]}, 'components': [c]}
                         for n, c in children]
    return o


GROW = {'keys': [[0, 0.4], [1, 1.6]]}
HOT = [[1, 0.95, 0.6, 1], [1, 0.5, 0.1, 1]]
FADE_HOT = [[1, 0.85, 0.4, 1], [0.7, 0.15, 0.0, 0]]
FADE_SMOKE = [[0.45, 0.43, 0.4, 0.7], [0.5, 0.5, 0.5, 0]]
FADE_BLOOD = [[0.75, 0.05, 0.05, 1], [0.35, 0.0, 0.0, 0]]

TEMPLATES = {
    'bullet_hit': fx('BulletHit', ps([0.15, 0.35], [3, 7], [0.05, 0.15], HOT, 18, fade=FADE_HOT),
                     [('Blood', ps([0.3, 0.6], [1, 3], [0.08, 0.2], [[0.8, 0.05, 0.05, 1], [0.5, 0, 0, 1]], 14,
                                    gravity=1.0, fade=FADE_BLOOD, material='fx/blood'))]),
    'wall_impact': fx('WallImpact', ps([0.1, 0.3], [2, 6], [0.04, 0.1], HOT, 14, shape='Cone', angle=35,
                                       fade=FADE_HOT),
                      [('Dust', ps([0.5, 1.0], [0.3, 1.0], [0.2, 0.45], [[0.55, 0.5, 0.45, 0.7]], 8, shape='Cone',
                                   angle=40, fade=FADE_SMOKE, material='fx/smoke', grow=GROW))]),
    'miss': fx('Miss', ps([0.4, 0.8], [0.2, 0.8], [0.3, 0.6], [[0.6, 0.58, 0.55, 0.6]], 6, fade=FADE_SMOKE,
                          material='fx/smoke', grow=GROW)),
    'muzzle': fx('Muzzle', ps([0.04, 0.08], [0.5, 2], [0.25, 0.5], [[1, 0.95, 0.7, 1]], 6, shape='Cone', angle=15,
                            fade=FADE_HOT, space='Local'),
                 [('Smoke', ps([0.3, 0.6], [0.3, 0.8], [0.1, 0.25], [[0.7, 0.7, 0.7, 0.4]], 5, shape='Cone',
                               angle=20, fade=FADE_SMOKE, material='fx/smoke', grow=GROW))]),
    'enemy_death': fx('EnemyDeath', ps([0.5, 1.0], [1, 3], [0.2, 0.5], [[0.9, 0.9, 1, 1], [0.6, 0.6, 0.8, 1]], 24,
                                       radius=0.4, gravity=-0.2, fade=[[1, 1, 1, 0.9], [0.5, 0.5, 0.7, 0]],
                                       material='fx/glow'),
                      [('Puff', ps([0.6, 1.2], [0.3, 1.0], [0.4, 0.9], [[0.5, 0.5, 0.5, 0.6]], 10, radius=0.5,
                                   fade=FADE_SMOKE, material='fx/smoke', grow=GROW))]),
    'drone_death': fx('DroneDeath', ps([0.3, 0.7], [3, 8], [0.08, 0.2], HOT, 30, fade=FADE_HOT, gravity=0.6),
                      [('Smoke', ps([0.8, 1.5], [0.5, 1.5], [0.4, 0.8], [[0.25, 0.25, 0.25, 0.8]], 12, fade=[
                          [0.25, 0.25, 0.25, 0.8], [0.4, 0.4, 0.4, 0]], material='fx/smoke', grow=GROW))]),
    'explosion': fx('Explosion', ps([0.4, 0.9], [4, 10], [0.6, 1.4], HOT, 40, radius=0.5, fade=FADE_HOT),
                    [('Sparks', ps([0.5, 1.2], [6, 14], [0.06, 0.15], HOT, 40, gravity=1.0, fade=FADE_HOT)),
                     ('Smoke', ps([1.2, 2.2], [0.8, 2.0], [1.0, 2.0], [[0.3, 0.28, 0.26, 0.8]], 16, radius=0.8,
                                  gravity=-0.15, fade=[[0.3, 0.28, 0.26, 0.8], [0.45, 0.45, 0.45, 0]],
                                  material='fx/smoke', grow=GROW))]),
    'hpbox_hit': fx('HPBoxHit', ps([0.2, 0.5], [1.5, 4], [0.05, 0.12], [[1, 0.9, 0.6, 1]], 12, fade=FADE_HOT),
                    [('Chips', ps([0.4, 0.8], [1, 3], [0.06, 0.14], [[0.55, 0.38, 0.2, 1]], 10, gravity=1.5,
                                  fade=[[0.55, 0.38, 0.2, 1], [0.4, 0.3, 0.2, 0]], material='fx/smoke'))]),
    'hpbox_destroy': fx('HPBoxDestroy', ps([0.6, 1.2], [2, 6], [0.1, 0.3], [[0.55, 0.38, 0.2, 1]], 30, radius=0.5,
                                           gravity=1.5, fade=[[0.55, 0.38, 0.2, 1], [0.4, 0.3, 0.2, 0]],
                                           material='fx/smoke'),
                        [('Dust', ps([0.8, 1.4], [0.5, 1.5], [0.6, 1.2], [[0.6, 0.55, 0.5, 0.7]], 12, radius=0.6,
                                     fade=FADE_SMOKE, material='fx/smoke', grow=GROW))]),
    'cargo_hit': fx('CargoHit', ps([0.3, 0.6], [2, 5], [0.08, 0.2], [[0.8, 0.75, 0.6, 1]], 16, gravity=1.0,
                                   fade=FADE_SMOKE, material='fx/smoke'),
                    [('Flash', ps([0.05, 0.1], [0, 0.5], [0.5, 0.8], [[1, 0.95, 0.8, 1]], 2, fade=FADE_HOT))]),
    'game_finished': fx('GameFinished', ps([1.0, 2.0], [3, 6], [0.1, 0.25],
                                           [[1, 0.85, 0.2, 1], [0.3, 0.8, 1, 1]], 60, shape='Cone', angle=30,
                                           gravity=0.5, duration=1.5, fade=[[1, 1, 1, 1], [1, 1, 1, 0]]),
                        [('Ring', ps([0.6, 0.9], [2, 3], [0.2, 0.35], [[1, 1, 0.7, 1]], 30, shape='Sphere',
                                     radius=0.3, fade=[[1, 1, 0.7, 1], [1, 0.6, 0.2, 0]], material='fx/glow'))]),
    # Auras loop while their owner runs them; they are not pooled.
    'fever_aura': fx('FeverAura', ps([0.6, 1.0], [0.3, 0.8], [0.2, 0.4], [[1, 0.4, 0.9, 0.8], [0.4, 0.8, 1, 0.8]],
                                     0, radius=0.5, gravity=-0.3, looping=True, rate=30, duration=1.0, space='Local',
                                     fade=[[1, 0.6, 1, 0.8], [0.5, 0.8, 1, 0]], material='fx/glow'), returner=False),
    'berserk_aura': fx('BerserkAura', ps([0.4, 0.8], [0.5, 1.5], [0.25, 0.5], HOT, 0, radius=0.6, gravity=-0.5,
                                         looping=True, rate=40, duration=1.0, fade=FADE_HOT), returner=False),
    'impact_burst': fx('ImpactBurst', ps([0.3, 0.6], [3, 8], [0.1, 0.3], HOT, 30, fade=FADE_HOT), returner=False),
}
# The last-direct projectile: a bright tracer that bursts at the hit point.
TEMPLATES['last_bullet'] = fx('LastBullet', ps([0.1, 0.2], [0, 0.2], [0.05, 0.12], [[1, 0.95, 0.7, 1]], 0,
                                              looping=True, rate=120, duration=1.0, fade=FADE_HOT),
                              returner=False, extra=[{'type': 'ParticleCollisionInstance',
                                                      'EffectsOnCollision': ['prefab:fx/impact_burst'],
                                                      'DestroyTimeDelay': 5, 'UseWorldSpacePosition': True}])

if __name__ == '__main__':
    for name, o in TEMPLATES.items():
        with open(os.path.join(HERE, name + '.prefab.json'), 'w') as f:
            json.dump({'objects': [o]}, f, indent=1)
            f.write('\n')
    print(len(TEMPLATES), 'templates')
