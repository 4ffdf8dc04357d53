#!/usr/bin/env python3
# Writes assets/scenes/Sandbox.scene.json (python3 assets/scenes/Sandbox.gen.py): edit the stages
# here, not in the JSON. Game components already on a prefab are overridden, missing ones added on
# the instance root; a prefab child without the component named is only noted.
import json, os, sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
_next = [1000]


def nid():
    _next[0] += 1
    return _next[0]


def prefab_doc(name):
    with open(os.path.join(ROOT, 'prefabs', name + '.prefab.json')) as f:
        return json.load(f)['objects'][0]


def find_child(o, path):
    for part in path.split('/'):
        o = next((k for k in o.get('children', []) if k.get('name') == part), None)
        if o is None:
            return None
    return o


def has_comp(o, t):
    return any(c['type'] == t for c in o.get('components', []))


def obj(name, pos=(0, 0, 0), euler=None, scale=None, comps=None, children=None, tag=None, oid=None, active=None):
    o = {'id': oid or nid(), 'name': name}
    if tag:
        o['tag'] = tag
    if active is not None:
        o['active'] = active
    t = {'position': list(pos)}
    if euler:
        t['euler'] = list(euler)
    if scale:
        t['scale'] = list(scale)
    o['transform'] = t
    o['components'] = comps or []
    if children:
        o['children'] = children
    return o


def inst(prefab, name, pos, euler=None, scale=None, root_comps=None, child_comps=None, children=None, oid=None,
         active=None):
    """root_comps: {Type: fields} on the root; child_comps: {"child/path": {Type: fields}} (override only)."""
    doc = prefab_doc(prefab)
    o = {'prefab': prefab, 'id': oid or nid(), 'name': name}
    if active is not None:
        o['active'] = active
    t = {'position': list(pos)}
    if euler:
        t['euler'] = list(euler)
    if scale:
        t['scale'] = list(scale)
    o['transform'] = t
    add, over = [], {}
    for typ, fields in (root_comps or {}).items():
        base = typ.split('@')[0]
        if has_comp(doc, base):
            over[base] = fields
        else:
            add.append(dict({'type': base}, **fields))
    for path, comps in (child_comps or {}).items():
        c = find_child(doc, path)
        if c is None:
            sys.exit(f'{prefab}: no child {path}')
        for typ, fields in comps.items():
            if has_comp(c, typ):
                if fields:
                    over[f'{path}:{typ}'] = fields
            else:
                print(f'note: {prefab}/{path} has no {typ} yet', file=sys.stderr)
    if add:
        o['components'] = add
    if over:
        o['override'] = over
    if children:
        o['children'] = children
    return o


def ref(o):
    return {'ref': o['id']}


KIND = {
    'zombie_green': 'Zombie_Green', 'zombie_red': 'Zombie_Red', 'bandit_red': 'Bandit_Red',
    'bandit_black': 'Bandit_Black', 'skeleton': 'Skeleton', 'goblin': 'Goblin', 'punk': 'Punk',
    'ninja': 'Ninja', 'dragon': 'Dragon',
}


def enemy(look, name, pos, yaw=180, health=None, speed=None, attack=False, standAttack=False, delay=None, point=None,
          extra=None, comps=None, children=None, attackDamage=None, attackDelay=None, kind='Enemy', oid=None):
    fields = {'enemyType': KIND[look], 'attack': attack, 'standAttack': standAttack,
              'ImmediatelyStart': delay is None, 'spawnDelay': delay or 0.0}
    for k, v in (('health', health), ('maxHealth', health), ('speed', speed), ('point', point),
                 ('attackDamage', attackDamage), ('attackDelay', attackDelay)):
        if v is not None:
            fields[k] = v
    fields.update(extra or {})
    rc = {kind: fields}
    rc.update(comps or {})
    return inst('characters/' + look, name, pos, euler=(0, yaw, 0), root_comps=rc, children=children, oid=oid)


def vip(name, pos, yaw=180):
    return inst('characters/vip', name, pos, euler=(0, yaw, 0), root_comps={'NPC': {'ImmediatelyStart': True}})


def hp_box(name, pos, health):
    return inst('props/hp_box', name, pos, root_comps={'HPBox': {'health': health, 'maxHealth': health}})


def blink_child(prefab):
    return find_child(prefab_doc(prefab), 'DynamiteBlink') is not None


def explosive(prefab, name, pos, **fields):
    return inst(prefab, name, pos, root_comps={'ExplosiveObject': fields} if fields else None)


def waypoint(name, pos):
    return inst('props/waypoint', name, pos)



def write_material_folder(folder, materials):
    # A battlefield's own materials, one file each under materials/<folder>/.
    path = os.path.join(ROOT, 'materials', folder)
    os.makedirs(path, exist_ok=True)
    for name, doc in materials.items():
        with open(os.path.join(path, name + '.material.json'), 'w') as f:
            json.dump(doc, f)
            f.write('\n')


# --- the stage rig ------------------------------------------------------------------------------

def stage(name, content, playTime=-1.0, boxes=(), castles=(), cam=(0, 2.6, 1.0), floor=0,
          battlefield=(0, 1, 20)):
    # `floor`: the height the avatar stands at (a battlefield's roof or ledge); `cam` the view's.
    anchors = {
        'startSpot': obj('startSpot', (0.4, floor, -1.2)),
        # Behind the avatar: its half-turn brings it round to face the finale camera.
        'lastDanceCameraTrans': obj('lastDanceCameraTrans', (0.4, floor + 1.7, -6.8), euler=(8, 0, 0)),
        'zoomCameraTrans': obj('zoomCameraTrans', (cam[0], cam[1] + 0.2, cam[2] + 0.5)),
        'attachCameraTrans': obj('attachCameraTrans', cam),
        'secondCameraTrans': obj('secondCameraTrans', (cam[0], cam[1], cam[2] + 0.5)),
        'battlefieldTrans': obj('battlefieldTrans', battlefield),
        # Far enough behind the avatar (which turns to face it) that its upper body and the weapon
        # in its hands show above the inventory panel.
        'inventoryCameraTrans': obj('inventoryCameraTrans', (0.4, floor + 1.1, -5.6), euler=(10, 0, 0)),
    }
    comp = {'type': 'Stage', 'playTime': playTime}
    for k, v in anchors.items():
        comp[k] = ref(v)
    if boxes:
        comp['hpBoxs'] = [ref(b) for b in boxes]
    if castles:
        comp['castleHitObjects'] = [ref(c) for c in castles]
    return obj(name, comps=[comp], children=list(anchors.values()) + content)


def wall(name, pos, height=3.0, width=5.0):
    return obj(name, (pos[0], pos[1] + height / 2, pos[2]), scale=(width, height, 0.6), comps=[
        {'type': 'MeshRenderer', 'mesh': 'mesh:cube', 'materials': ['material:props/stone'], 'blobShadow': False},
        {'type': 'BoxCollider', 'size': [1, 1, 1]}])


def goal(name, pos):
    return inst('props/goal_trigger', name, pos, scale=(1.2, 1, 2.5), root_comps={'GoalObj': {}})


def climber(look, name, pos, speed=1.0, standAttack=False, delay=None, health=60):
    # At the wall foot, its back to the wall.
    return enemy(look, name, pos, yaw=180, speed=speed, delay=delay, health=health,
                 extra={'climbing': False, 'climbingStandAttack': standAttack},
                 comps={'TaskType001': {}})


# --- the stages ---------------------------------------------------------------------------------
# Test stages give their enemies 30 hit points: one shot of the default rifle kills.

def all_enemy():
    box = hp_box('HP Box', (0, 0, 9), 1000)
    return stage('Sandbox_AllEnemy', [
        box,
        enemy('zombie_green', 'Zombie Green', (-2, 0, 20), attack=True, health=30),
        enemy('zombie_red', 'Zombie Red', (2, 0, 24), attack=True, health=30),
        vip('VIP', (-2.6, 0, 15), yaw=150),
    ], boxes=[box])


def vip_stage():
    return stage('Sandbox_VIP', [
        enemy('bandit_red', 'Bandit Red', (-0.2, 0, 19), health=30),
        enemy('bandit_black', 'Bandit Black', (3.5, 0, 24), health=30),
        vip('VIP', (-2.4, 0, 18.5), yaw=160),
        explosive('props/explosive_barrel', 'Barrel', (-1.3, 0, 18), damageRadius=2.5),
    ])


def time_limit():
    return stage('Sandbox_TimeLimit', [
        enemy('skeleton', 'Skeleton', (0, 0, 22)),
        enemy('skeleton', 'Skeleton Ducker', (-3, 0, 20), comps={'TaskType003': {'delayTime': 1.0}}),
    ], playTime=2.0)


def spawn():
    chute = inst('props/parachute', 'Parachute', (0, 0, 0))
    para = enemy('goblin', 'Goblin Parachutist', (3, 9, 22), delay=1.0,
                 comps={'TaskType004': {'speed': 0.6, 'gravity': -1.2, 'verticalAngle': 6, 'verticalSpeed': 2,
                                        'horizontalAngle': 8, 'horizontalSpeed': 1.5, 'parachute': ref(chute)}},
                 children=[chute])
    return stage('Sandbox_Spawn', [
        enemy('goblin', 'Goblin 1', (-3, 0, 20), delay=0.5),
        enemy('goblin', 'Goblin 2', (0, 0, 20), delay=1.5),
        enemy('goblin', 'Goblin 3', (3, 0, 20), delay=3.0),
        para,
    ])


def berserk():
    pts = [waypoint(f'Waypoint {i}', p) for i, p in enumerate([(2, 0, 18), (4, 0, 22), (0, 0, 24), (-2, 0, 20)])]
    return stage('Sandbox_Berserk', [
        enemy('punk', 'Punk', (-2, 0, 20), speed=1.0, health=60),
        enemy('punk', 'Punk Walker', (2, 0, 20), speed=1.0, health=60, comps={'MovePath': {
            't': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'loop': True}}),
        obj('Path', children=pts),
        obj('Sky', (0, 40, 5)),
    ])


def climb(name, boxes):
    content = [wall('Wall', (0, 0, 20.3), height=2.2), goal('Goal', (0, 2.6, 19.4)),
               climber('ninja', 'Ninja Climber', (-1, 0, 19.85)),
               climber('zombie_red', 'Zombie Climber', (1.2, 0, 19.85), delay=2.0)]
    box = None
    if boxes:
        box = hp_box('HP Box', (0, 0, 10), 1000)
        content.append(box)
    return stage(name, content, boxes=[box] if box else [])


def chain():
    # Each blast reaches the next fuse; the skeleton stands in two blasts.
    return stage('Sandbox_Chain', [
        explosive('props/explosive_barrel', 'Barrel A', (-4, 0, 20)),
        explosive('props/explosive_barrel', 'Barrel B', (-1, 0, 20.5)),
        explosive('props/dynamite', 'Dynamite', (2, 0, 21)),
        enemy('bandit_black', 'Bandit Black', (-3.2, 0, 21.5)),
        enemy('skeleton', 'Skeleton', (0.5, 0, 21.2)),
        enemy('goblin', 'Goblin', (3.5, 0, 22)),
    ])


def boxes():
    b1 = hp_box('HP Box 1', (-0.8, 0, 16), 3)
    b2 = hp_box('HP Box 2', (0.8, 0, 16), 3)
    return stage('Sandbox_Boxes', [
        b1, b2,
        enemy('bandit_red', 'Bandit Red', (-1, 0, 18.5), attack=True, attackDamage=1, attackDelay=0.0),
        enemy('zombie_green', 'Zombie Green', (1, 0, 18.8), attack=True, attackDamage=1, attackDelay=0.0),
    ], boxes=[b1, b2])


def castle():
    c = inst('props/castle_target', 'Castle', (0, 0, 17), euler=(0, 180, 0),
             root_comps={'CastleHitObject': {'health': 4}})
    return stage('Sandbox_Castle', [
        c,
        enemy('goblin', 'Goblin', (-0.6, 0, 18.2), standAttack=True, attackDamage=1, attackDelay=0.0),
        enemy('punk', 'Punk', (0.8, 0, 18.3), standAttack=True, attackDamage=1, attackDelay=0.0),
    ], castles=[c])


# A kinematic crate would never fall: the drop only turns its gravity on.
PHYSICS_CARGO = {'Cargo': {'Rigidbody': {'isKinematic': False, 'useGravity': False}}}


def drones():
    box = hp_box('HP Box', (0, 0, 9), 1000)
    z1 = enemy('zombie_green', 'Zombie Green', (-3, 0, 22), attack=True, speed=0.5, health=60)
    z2 = enemy('bandit_black', 'Bandit Black', (3, 0, 24), attack=True, speed=0.5, health=60)
    d1 = inst('props/drone', 'Drone', (0, 4, 22),
              root_comps={'Drone': {'speed': 2.5, 'rotationSpeed': 360, 'offset': [0, 2.5, 0]}},
              child_comps=PHYSICS_CARGO)
    d2 = inst('props/drone_ex', 'DroneEx', (2, 4.5, 20),
              root_comps={'DroneEx': {'speed': 2.5, 'rotationSpeed': 360, 'offset': [0, 2.5, 0],
                                      'targets': [ref(z1), ref(z2)]}})
    return stage('Sandbox_Drones', [box, z1, z2, d1, d2], boxes=[box])


def battle():
    box1 = hp_box('HP Box 1', (-2.2, 0, 12), 100000)
    box2 = hp_box('HP Box 2', (2.2, 0, 12), 100000)
    c = inst('props/castle_target', 'Castle', (3.2, 0, 17.5), euler=(0, 200, 0),
             root_comps={'CastleHitObject': {'health': 100000}})
    r1 = inst('props/flight_route', 'Route 1', (-4.5, 0, 20), scale=(0.5, 0.8, 0.5))
    r2 = inst('props/flight_route', 'Route 2', (4.5, 0, 23), euler=(0, 180, 0), scale=(0.5, 0.8, 0.5))
    dragon = enemy('dragon', 'Dragon', (-4.5, 4.8, 20), kind='FlyEnemy', extra={'routes': [ref(r1), ref(r2)]})
    chute = inst('props/parachute', 'Parachute', (0, 0, 0))
    walk_pts = [waypoint(f'Waypoint {i}', p) for i, p in enumerate([(-4, 0, 16), (-1, 0, 13), (2, 0, 16), (0, 0, 19)])]
    z_green = enemy('zombie_green', 'Zombie Green', (-2.5, 0, 21), attack=True)
    z_red = enemy('zombie_red', 'Zombie Red', (1.5, 0, 23), attack=True)
    b_black = enemy('bandit_black', 'Bandit Black', (3.5, 0, 22), attack=True, speed=0.9)
    content = [
        box1, box2, c, r1, r2,
        obj('Path', children=walk_pts),
        wall('Wall', (-3, 0, 26.3), height=2.2),
        goal('Goal', (-3, 2.6, 25.4)),
        z_green, z_red, b_black,
        enemy('bandit_red', 'Bandit Red Thrower', (2.5, 0, 27), comps={
            'TaskType002': {'throwDelayTime': 1.5, 'throwPrefab': 'prefab:props/throw_rock'}}),
        enemy('skeleton', 'Skeleton Ducker', (0.5, 0, 25), comps={'TaskType003': {'delayTime': 1.2}}),
        enemy('goblin', 'Goblin Walker', (-4, 0, 16), speed=1.2, comps={'MovePath': {
            't': [ref(p) for p in walk_pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'loop': True}}),
        enemy('punk', 'Punk', (0, 0, 15), standAttack=True),
        climber('ninja', 'Ninja Climber', (-3, 0, 25.85), speed=1.0),
        enemy('goblin', 'Goblin Parachutist', (1, 9, 21), delay=0.5, comps={'TaskType004': {
            'speed': 0.5, 'gravity': -1.0, 'verticalAngle': 6, 'verticalSpeed': 2, 'horizontalAngle': 8,
            'horizontalSpeed': 1.5, 'parachute': ref(chute)}}, children=[chute]),
        dragon,
        inst('props/drone', 'Drone', (0, 4, 22), root_comps={'Drone': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0]}}, child_comps=PHYSICS_CARGO),
        inst('props/drone_ex', 'DroneEx', (2, 4.5, 20), root_comps={'DroneEx': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0],
            'targets': [ref(z_green), ref(b_black)]}}),
        explosive('props/explosive_barrel', 'Barrel A', (-1.5, 0, 17.5)),
        explosive('props/dynamite', 'Dynamite', (1.8, 0, 18.2)),
        inst('props/gas_tank', 'Gas Tank', (3.2, 0, 18.6)),
        vip('VIP', (-3.5, 0, 12), yaw=140),
    ]
    # Head shots of the default rifle end it: one per walker, two for the dragon.
    for o in content:
        for kind, hp in (('Enemy', 60), ('FlyEnemy', 120)):
            if kind in o.get('override', {}):
                o['override'][kind].update({'health': hp, 'maxHealth': hp})
    return stage('Sandbox_Battle', content, boxes=[box1, box2], castles=[c])


STAGES = [all_enemy, vip_stage, time_limit, spawn, berserk, lambda: climb('Sandbox_Climb', True),
          lambda: climb('Sandbox_ClimbNoBox', False), chain, boxes, castle, drones, battle]


# Effect pools: (GameEffect field, template, copies); a list field takes several pools.
EFFECT_POOLS = [('hitImpactPooler', 'wall_impact', 6), ('muzzleEffectPooler', 'muzzle', 8),
                ('deadEffectPooler', 'drone_death', 3), ('explosiveEffectPooler1', 'explosion', 2),
                ('explosiveEffectPooler2', 'explosion', 2), ('gameFinishedEffectPooler', 'game_finished', 1),
                ('fxCollisionHitEffectPooler', 'cargo_hit', 3), ('fxBulletHitEffectPooler', 'bullet_hit', 6),
                ('fxBulletMissEffectPooler', 'miss', 4), ('fxExplosionEffectPooler', 'explosion', 4),
                ('hpBoxHitEffectPooler', 'hpbox_hit', 4), ('hpBoxDestroyEffectPooler', 'hpbox_destroy', 2),
                ('enemyDeadEffectPooler', 'enemy_death', 12)]
LIST_POOLS = ('hitImpactPooler', 'muzzleEffectPooler', 'deadEffectPooler')
# GameSound field -> clip; effects go to the SFX group, the music to BGM.
SOUNDS = {'progressBar': 'progress_bar', 'boxHit': 'box_hit', 'spin': 'spin', 'maleScreams': 'male_screams',
          'stageSuccess': 'stage_success', 'stageFailed': 'stage_failed', 'stageStart': 'stage_start',
          'stageStartBonus': 'stage_start_bonus', 'headShot': 'head_shot', 'bodyHit': 'body_hit',
          'lastShot': 'last_shot', 'playButton': 'play_button', 'reward': 'reward',
          'buttonSuccess': 'button_success', 'buttonFailed': 'button_failed', 'popupOpen': 'popup_open',
          'boxDestroy': 'box_destroy', 'explosionNodelay': 'explosion_nodelay', 'buyFailed': 'buy_failed',
          'coinEffect': 'coin_effect', 'gaugeFill': 'gauge_fill_long', 'gaugeComplete': 'gauge_complete',
          'rouletteSpin': 'roulette_spin', 'rouletteHit': 'roulette_hit', 'feverStart': 'fever_start',
          'feverEffect': 'fever_loop'}


def presentation():
    pools, effect = [], {'type': 'GameEffect'}
    for field, template, n in EFFECT_POOLS:
        p = obj('Pool ' + field, comps=[{'type': 'ParticlePooler', 'pooledObject': 'prefab:fx/' + template,
                                         'pooledAmount': n}])
        pools.append(p)
        r = {'ref': p['id'], 'component': 'ParticlePooler'}
        if field in LIST_POOLS:
            effect.setdefault(field, []).append(r)
        else:
            effect[field] = r
    sources, sound = [], {'type': 'GameSound'}
    music = obj('bgm', comps=[{'type': 'AudioSource', 'clip': 'clip:music_stage', 'loop': True, 'playOnAwake': True,
                               'volume': 0.7, 'outputAudioMixerGroup': 'BGM'}])
    sources.append(music)
    sound['bgm'] = {'ref': music['id'], 'component': 'AudioSource'}
    for field, clip in SOUNDS.items():
        s = obj(field, comps=[{'type': 'AudioSource', 'clip': 'clip:' + clip, 'outputAudioMixerGroup': 'SFX'}])
        sources.append(s)
        sound[field] = {'ref': s['id'], 'component': 'AudioSource'}
    return obj('Presentation', comps=[effect, sound, {'type': 'DirectManager', 'projectilePrefab': 'prefab:fx/last_bullet'},
                                      {'type': 'LastDanceManager'}],
               children=[obj('Effects', children=pools), obj('Sounds', children=sources)], oid=8)


def scene(cam_pos=(0, 2.6, 1.0), sky=None, sun_pos=(0, 10, 0), sun_euler=(50, 30, 0), light=None, world=None,
          stages=None):
    # Every stage scene: the Sandbox's own look unless a battlefield gives its camera position, sky
    # (camera fields), sun, light fields, its world in place of the ground, and its stages.
    cam = obj('Main Camera', cam_pos, tag='MainCamera', comps=[{
        'type': 'Camera', 'fieldOfView': 50, 'nearClipPlane': 0.3, 'farClipPlane': 300, 'clearFlags': 'Skybox',
        'skyTopColor': [0.3, 0.52, 0.88, 1], 'skyHorizonColor': [0.85, 0.88, 0.92, 1], **(sky or {})}], oid=1)
    sun = obj('Sun', sun_pos, euler=sun_euler, comps=[{
        'type': 'Light', 'color': [1, 0.97, 0.9, 1], 'intensity': 1.0, 'ambientColor': [0.42, 0.45, 0.52, 1],
        **(light or {})}], oid=2)
    ground = world or obj('Ground', (0, -0.5, 20), scale=(80, 1, 80), comps=[
        {'type': 'MeshRenderer', 'mesh': 'mesh:cube', 'materials': ['material:props/stone']},
        {'type': 'BoxCollider', 'size': [1, 1, 1]}], oid=3)
    ground['id'] = 3
    # The camera orbits the rig 3 units behind it: at elevation 0 it sits on attachCameraTrans.
    rig = inst('player/player_rig', 'PlayerRig', (cam_pos[0], cam_pos[1], cam_pos[2] + 3.0), oid=4)
    syncer = {'prefab': 'screens/scene_syncer', 'id': 5, 'name': 'SceneSyncer'}
    gm = obj('GameManager', comps=[{
        'type': 'GameManager', 'gameController': {'ref': 4}, 'sceneSyncer': {'ref': 5},
        'userCharacterPrefab': 'prefab:characters/player_avatar',
        'deadMaterial': 'material:characters/dead', 'allwaysVisible': {'ref': 6}}],
        children=[{'prefab': 'ui/hud', 'id': 6, 'name': 'GameUI', 'override': {'GameUI': {
            'resultUI': {'ref': 11}, 'inventoryUI': {'ref': 12}, 'inventoryButton': {'ref': 14},
            'stageStep': {'ref': 16}, 'stageInfoEX': {'ref': 17}, 'portrait': {'ref': 20}}}}], oid=7)
    pres = presentation()
    stages = obj('Stages', children=[s() for s in (stages or STAGES)], oid=9)
    events = obj('EventSystem', comps=[{'type': 'EventSystem'}], oid=13)
    controls = {'prefab': 'ui/control_buttons', 'id': 30, 'name': 'ControlButtons'}
    return {'objects': [cam, sun, ground, rig, syncer, gm, pres, stages, events, screens_canvas(), controls]}


def screens_canvas():
    # The screens around play, above the HUD: the stage map and gauge, the enemy portraits, the
    # inventory and its button, the result screen.
    button = {'id': 14, 'name': 'InventoryButton', 'components': [
        {'type': 'RectTransform', 'anchorMin': [0, 0.5], 'anchorMax': [0, 0.5], 'anchoredPosition': [150, 200],
         'sizeDelta': [220, 120]},
        {'type': 'Image', 'sprite': 'sprite:screens/button', 'imageType': 'Sliced', 'color': [1, 0.75, 0.2, 1]},
        {'type': 'Button', 'targetGraphic': {'ref': 14}, 'onClick': [{'target': {'ref': 6}, 'method': 'OnClickInventory'}]}],
        'children': [{'id': 15, 'name': 'Text', 'components': [
            {'type': 'RectTransform', 'sizeDelta': [200, 100]},
            {'type': 'Text', 'text': 'ITEMS', 'fontSize': 40, 'alignment': 'MiddleCenter', 'raycastTarget': False},
            {'type': 'TextLocaliserUI', 'key': 's_ui_inventory'}]}]}
    info = {'id': 17, 'name': 'StageInfoEX', 'active': False, 'components': [
        {'type': 'RectTransform', 'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1], 'anchoredPosition': [0, -230],
         'sizeDelta': [600, 60]},
        {'type': 'Image', 'color': [0.15, 0.17, 0.22, 0.85]},
        {'type': 'Slider', 'interactable': False, 'fillRect': {'ref': 19, 'component': 'RectTransform'}},
        {'type': 'StageInfoEX', 'text': {'ref': 18, 'component': 'Text'}, 'slider': {'ref': 17, 'component': 'Slider'}},
        {'type': 'FitSafeArea'}],
        'children': [
            {'id': 19, 'name': 'Fill', 'components': [
                {'type': 'RectTransform', 'anchorMin': [0, 0], 'anchorMax': [0, 1], 'sizeDelta': [0, 0]},
                {'type': 'Image', 'color': [1, 0.65, 0.15, 1], 'raycastTarget': False}]},
            {'id': 18, 'name': 'Text', 'components': [
                {'type': 'RectTransform', 'anchoredPosition': [0, 60], 'sizeDelta': [600, 70]},
                {'type': 'Text', 'text': 'LEVEL 1', 'fontSize': 50, 'alignment': 'MiddleCenter', 'raycastTarget': False,
                 'effect': 'Outline', 'effectColor': [0, 0, 0, 0.6]}]}]}
    portrait = {'id': 20, 'name': 'Portrait', 'active': False, 'components': [
        {'type': 'RectTransform', 'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1], 'anchoredPosition': [0, -350],
         'sizeDelta': [900, 120]},
        {'type': 'HorizontalLayoutGroup', 'spacing': 16, 'childAlignment': 'Center'},
        {'type': 'Portrait', 'portraitItemPrefab': 'prefab:screens/portrait_item'},
        {'type': 'FitSafeArea'}]}
    step = {'prefab': 'screens/stage_step', 'id': 16, 'name': 'StageStep',
            'override': {'RectTransform': {'anchorMin': [0.5, 1], 'anchorMax': [0.5, 1], 'anchoredPosition': [0, -400]}}}
    return {'id': 10, 'name': 'Canvas', 'components': [
        {'type': 'Canvas', 'sortingOrder': 10},
        {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1080, 1920],
         'matchWidthOrHeight': 0.5},
        {'type': 'FitPadResolution'}],
        'children': [step, info, portrait, button,
                     {'prefab': 'screens/inventory', 'id': 12, 'name': 'InventoryUI'},
                     {'prefab': 'screens/result', 'id': 11, 'name': 'ResultUI'}]}


if __name__ == '__main__':
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'scenes', 'Sandbox.scene.json')
    with open(out, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
