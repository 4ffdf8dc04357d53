#!/usr/bin/env python3
# Writes assets/scenes/Harbor.scene.json, the harbor props under prefabs/harbor/ and their
# materials under materials/harbor/ (python3 assets/scenes/Harbor.gen.py): edit the stages here,
# not in the JSON. The scene rig (HUD, screens, effects, sounds) and the instance helpers are the
# Sandbox's, so both battlefields wire the game the same way.
import importlib.util, json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..')
_spec = importlib.util.spec_from_file_location('sandbox_gen', os.path.join(HERE, 'Sandbox.gen.py'))
sb = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sb)
obj, inst, ref, enemy, vip, waypoint = sb.obj, sb.inst, sb.ref, sb.enemy, sb.vip, sb.waypoint

# The player keeps watch from the roof of the dock office, above the quay.
CAM = (0.0, 4.2, 1.0)
ROOF = CAM[1] - 2.6  # the avatar's feet

# --- materials and props ------------------------------------------------------------------------

MATERIALS = {
    'water': '#2E4A58', 'quay': '#7D7F80', 'quay_edge': '#5F6366',
    'asphalt': '#55585B', 'paint_yellow': '#D8B02A', 'pier_wood': '#5A4632',
    'container_red': '#9E3A2E', 'container_blue': '#2F5C8A', 'container_green': '#3F6E4A',
    'container_orange': '#C8702E', 'container_grey': '#8A9096', 'container_rib': '#2A2D30',
    'crane_yellow': '#D89A1E', 'crane_dark': '#3A3A3E', 'cable': '#1E1E22',
    'hull_red': '#7A2A24', 'hull_navy': '#22304A', 'hull_white': '#D9DDE0', 'deck': '#6E5F4E',
    'warehouse_wall': '#8C959C', 'warehouse_roof': '#4C5660', 'warehouse_door': '#3E464E',
    'bollard': '#2B2B2B', 'office_wall': '#A7AEB5', 'office_roof': '#5B6B7A', 'rail': '#C9CDD1',
    'lamp_glow': '#FFE6A8', 'tyre': '#151517', 'sign_red': '#B22A2A', 'flag_blue': '#2A5CB0',
}


def write_materials():
    sb.write_material_folder('harbor', {name: {'shader': 'Unlit' if name == 'lamp_glow' else 'LitColor', 'color': colour}
                                        for name, colour in MATERIALS.items()})


_pid = [0]


def part(name, pos, scale, material, mesh='cube', euler=None, collider=False, shadow=None):
    """A child of a prefab: one primitive with one material; `collider` stops bullets there."""
    _pid[0] += 1
    t = {'position': list(pos), 'scale': list(scale)}
    if euler:
        t['euler'] = list(euler)
    r = {'type': 'MeshRenderer', 'mesh': 'mesh:' + mesh, 'materials': ['material:harbor/' + material]}
    if shadow is not None:
        r['blobShadow'] = shadow
    comps = [r]
    if collider:
        comps.append({'type': 'BoxCollider', 'size': [1, 1, 1]})
    return {'id': _pid[0], 'name': name, 'transform': t, 'components': comps}


def prefab(name, children, comps=None, tag=None):
    _pid[0] = 1
    root = {'id': 1, 'name': name}
    if tag:
        root['tag'] = tag
    root['components'] = comps or []
    root['children'] = children()
    return {'objects': [root]}


def container(colour):
    # A 6 m box on the ground, its doors toward -x; ribs along the long sides.
    def kids():
        k = [part('Box', (0, 1.3, 0), (6.0, 2.6, 2.4), 'container_' + colour, collider=True, shadow=False)]
        for i in range(7):
            x = -2.7 + i * 0.9
            k.append(part(f'RibN{i}', (x, 1.3, 1.22), (0.1, 2.5, 0.04), 'container_rib', shadow=False))
            k.append(part(f'RibS{i}', (x, 1.3, -1.22), (0.1, 2.5, 0.04), 'container_rib', shadow=False))
        k.append(part('Doors', (-3.02, 1.3, 0), (0.04, 2.5, 2.3), 'container_rib', shadow=False))
        k.append(part('TopRail', (0, 2.62, 0), (6.02, 0.06, 2.42), 'container_rib', shadow=False))
        return k
    return kids


def crane():
    # A gantry crane astride the quay edge, its boom out over the ship.
    def kids():
        k = []
        for i, (x, z) in enumerate([(-3, -2), (3, -2), (-3, 2), (3, 2)]):
            k.append(part(f'Leg{i}', (x, 7, z), (0.6, 14, 0.6), 'crane_yellow'))
        k.append(part('Sill0', (0, 0.5, -2), (6.6, 1.0, 0.8), 'crane_dark'))
        k.append(part('Sill1', (0, 0.5, 2), (6.6, 1.0, 0.8), 'crane_dark'))
        k.append(part('Portal0', (0, 14, -2), (6.8, 1.0, 0.8), 'crane_yellow'))
        k.append(part('Portal1', (0, 14, 2), (6.8, 1.0, 0.8), 'crane_yellow'))
        k.append(part('Boom', (0, 15, 9), (1.2, 1.0, 30), 'crane_yellow'))
        k.append(part('Cab', (0, 13, 6.5), (2.0, 1.6, 2.0), 'crane_dark'))
        k.append(part('Apex', (0, 20, -1), (0.8, 11, 0.8), 'crane_yellow'))
        k.append(part('StayFront', (0, 17.6, 10), (0.12, 0.12, 22.5), 'cable', euler=(-13, 0, 0)))
        k.append(part('StayBack', (0, 19, -7), (0.12, 0.12, 12.5), 'cable', euler=(26, 0, 0)))
        k.append(part('Hoist', (0, 10.5, 14), (0.08, 9, 0.08), 'cable'))
        k.append(part('Spreader', (0, 6, 14), (2.6, 0.4, 6.2), 'crane_dark'))
        return k
    return kids


def ship():
    # The cargo ship moored along the quay; its hull rises from the water past the quay edge.
    def kids():
        k = [part('Hull', (0, 2.5, 0), (48, 7, 11), 'hull_navy', shadow=False),
             part('Boot', (0, -0.3, 0), (48.2, 1.4, 11.2), 'hull_red', shadow=False),
             part('Bow', (25.5, 2.9, 0), (5, 6.2, 7.6), 'hull_navy', euler=(0, 45, 0), shadow=False),
             part('Deck', (0, 6.05, 0), (48, 0.1, 10.6), 'deck', shadow=False),
             part('Bridge', (-19, 9.5, 0), (6, 7, 9), 'hull_white', shadow=False),
             part('BridgeTop', (-19, 13.3, 0), (7.5, 0.6, 10.5), 'hull_white', shadow=False),
             part('Funnel', (-21, 15.5, 0), (2.2, 4, 2.2), 'hull_red', mesh='cylinder', shadow=False)]
        colours = ['red', 'blue', 'green', 'orange', 'grey']
        n = 0
        for bay in range(6):
            for tier in range(2 + bay % 2):
                for row in range(3):
                    n += 1
                    c = colours[(bay * 3 + tier * 2 + row) % len(colours)]
                    k.append(part(f'Box{n}', (-11 + bay * 6.3, 7.4 + tier * 2.6, -3.6 + row * 3.6 - 0.0),
                                  (6.0, 2.6, 2.4), 'container_' + c, shadow=False))
        return k
    return kids


def warehouse():
    def kids():
        k = [part('Walls', (0, 4, 0), (12, 8, 24), 'warehouse_wall', collider=True, shadow=False),
             part('RoofL', (-3.1, 8.8, 0), (6.6, 0.3, 24.4), 'warehouse_roof', euler=(0, 0, 14), shadow=False),
             part('RoofR', (3.1, 8.8, 0), (6.6, 0.3, 24.4), 'warehouse_roof', euler=(0, 0, -14), shadow=False)]
        for i, z in enumerate((-7, 0, 7)):
            k.append(part(f'Door{i}', (6.02, 2.4, z), (0.05, 4.6, 4.2), 'warehouse_door', shadow=False))
        k.append(part('Sign', (6.05, 6.4, 0), (0.05, 1.0, 9), 'sign_red', shadow=False))
        return k
    return kids


def office():
    # The dock office whose roof is the player's post; a rail along its front edge.
    def kids():
        return [part('Block', (0, ROOF / 2, 0), (6, ROOF, 5), 'office_wall', shadow=False),
                part('Roof', (0, ROOF + 0.05, 0), (6.3, 0.1, 5.3), 'office_roof', shadow=False),
                part('Rail', (0, ROOF + 0.5, 2.6), (6.3, 0.06, 0.06), 'rail', shadow=False),
                part('RailPostL', (-3.1, ROOF + 0.25, 2.6), (0.06, 0.5, 0.06), 'rail', shadow=False),
                part('RailPostR', (3.1, ROOF + 0.25, 2.6), (0.06, 0.5, 0.06), 'rail', shadow=False),
                part('Window', (0, ROOF * 0.55, 2.52), (4, 0.6, 0.04), 'warehouse_door', shadow=False)]
    return kids


def bollard():
    def kids():
        return [part('Post', (0, 0.35, 0), (0.36, 0.35, 0.36), 'bollard', mesh='cylinder', collider=False),
                part('Cap', (0, 0.74, 0), (0.5, 0.06, 0.5), 'bollard', mesh='cylinder')]
    return kids


def lamp_mast():
    def kids():
        return [part('Mast', (0, 6, 0), (0.25, 6, 0.25), 'crane_dark', mesh='cylinder', shadow=False),
                part('Head', (0, 12.2, 0), (1.6, 0.3, 0.6), 'crane_dark', shadow=False),
                part('Glow', (0, 12.0, 0), (1.4, 0.1, 0.45), 'lamp_glow', shadow=False)]
    return kids


def crate_stack():
    def kids():
        return [part('Crate0', (-0.55, 0.5, 0), (1, 1, 1), 'pier_wood', collider=True),
                part('Crate1', (0.55, 0.45, 0.1), (0.9, 0.9, 0.9), 'pier_wood', collider=True),
                part('Crate2', (0, 1.4, 0), (0.9, 0.8, 0.9), 'pier_wood', euler=(0, 20, 0), collider=True)]
    return kids


def fender():
    def kids():
        return [part('Tyre', (0, 0, 0), (0.9, 0.18, 0.9), 'tyre', mesh='cylinder', euler=(90, 0, 0))]
    return kids


def harbor_castle():
    # The harbour master's signal post: a sandbagged hut whose flag sinks blow by blow.
    def kids():
        _pid[0] = 1
        wall = {'id': 2, 'name': 'Wall', 'components': [{'type': 'BoxCollider', 'center': [0, 1, 0], 'size': [3, 2, 1.6]}]}
        _pid[0] = 2
        wall['children'] = [part('Hut', (0, 1, 0), (3, 2, 1.6), 'office_wall'),
                            part('HutRoof', (0, 2.1, 0), (3.3, 0.2, 1.9), 'sign_red'),
                            part('Sandbags', (0, 0.35, -1.0), (3.4, 0.7, 0.5), 'deck')]
        pole = {'id': 20, 'name': 'Flagpole', 'transform': {'position': [0, 4.8, 0]}}
        _pid[0] = 20
        pole['children'] = [part('Pole', (0, -1.4, 0), (0.06, 2.8, 0.06), 'rail', mesh='cylinder'),
                            part('Flag', (0.35, -0.25, 0), (0.7, 0.45, 0.02), 'flag_blue')]
        return [wall, pole]
    return kids


def write_prefabs():
    folder = os.path.join(ROOT, 'prefabs', 'harbor')
    os.makedirs(folder, exist_ok=True)
    made = {f'container_{c}': prefab('Container', container(c))
            for c in ('red', 'blue', 'green', 'orange', 'grey')}
    made.update({'crane': prefab('Crane', crane()), 'ship': prefab('Ship', ship()),
                 'warehouse': prefab('Warehouse', warehouse()), 'office': prefab('Office', office()),
                 'bollard': prefab('Bollard', bollard()), 'lamp_mast': prefab('LampMast', lamp_mast()),
                 'crate_stack': prefab('CrateStack', crate_stack()), 'fender': prefab('Fender', fender())})
    castle = prefab('SignalPost', harbor_castle(), tag='StaticObject',
                    comps=[{'type': 'CastleHitObject', 'flagpoleObj': {'ref': 20}, 'health': 10}])
    made['signal_post'] = castle
    for name, doc in made.items():
        with open(os.path.join(folder, name + '.prefab.json'), 'w') as f:
            json.dump(doc, f, indent=1)
            f.write('\n')


# --- the harbour around every stage -------------------------------------------------------------

def slab(name, centre, size, material, collider=True):
    comps = [{'type': 'MeshRenderer', 'mesh': 'mesh:cube', 'materials': ['material:harbor/' + material],
              'blobShadow': False}]
    if collider:
        comps.append({'type': 'BoxCollider', 'size': [1, 1, 1]})
    return obj(name, centre, scale=size, comps=comps)


def harbor_set():
    """The quay, the water, the ship, cranes, warehouses and the stacks around the battlefield."""
    k = [
        # The water under everything, the quay slab (top at 0) and its edge toward the ship.
        slab('Water', (0, -1.6, 40), (260, 0.2, 260), 'water', collider=False),
        slab('Quay', (0, -1.0, 10), (70, 2.0, 48), 'quay'),
        slab('QuayEdge', (0, 0.02, 33.7), (70, 0.06, 0.6), 'quay_edge', collider=False),
        slab('Lane', (0, 0.01, 20), (6, 0.02, 26), 'asphalt', collider=False),
        slab('LaneLineL', (-3.2, 0.02, 20), (0.15, 0.02, 26), 'paint_yellow', collider=False),
        slab('LaneLineR', (3.2, 0.02, 20), (0.15, 0.02, 26), 'paint_yellow', collider=False),
        # A timber pier off to the right, over the water; the ship lies across the basin.
        slab('Pier', (30, -0.25, 46), (6, 0.3, 28), 'pier_wood', collider=False),
        inst('harbor/office', 'Dock Office', (0, 0, -1.5)),
        inst('harbor/ship', 'Cargo Ship', (18, 0, 92)),
        slab('Far Quay', (18, -0.6, 102), (90, 2.0, 8), 'quay', collider=False),
        slab('Breakwater', (-40, -0.6, 140), (160, 2.0, 5), 'quay_edge', collider=False),
        inst('harbor/crane', 'Crane West', (-11, 0, 31)),
        inst('harbor/crane', 'Crane East', (13, 0, 31)),
        inst('harbor/warehouse', 'Warehouse West', (-24, 0, 16)),
        inst('harbor/warehouse', 'Warehouse East', (26, 0, 12), euler=(0, 180, 0)),
        inst('harbor/lamp_mast', 'Lamp 1', (-8, 0, 8)),
        inst('harbor/lamp_mast', 'Lamp 2', (9, 0, 10)),
        inst('harbor/lamp_mast', 'Lamp 3', (-9, 0, 32.5)),
    ]
    # Container stacks left and right of the lane, tiers offset as they are landed.
    stacks = [((-12, 12), 'blue', 3), ((-12.3, 14.6), 'red', 2), ((-13, 22), 'green', 2),
              ((-12.6, 24.5), 'orange', 3), ((13, 16), 'grey', 2), ((13.4, 18.5), 'blue', 3),
              ((12.5, 25), 'red', 2), ((-20, 30), 'grey', 1), ((20, 29), 'green', 2)]
    colours = ['blue', 'red', 'green', 'orange', 'grey']
    for i, ((x, z), colour, tiers) in enumerate(stacks):
        for t in range(tiers):
            c = colours[(colours.index(colour) + t) % len(colours)]
            k.append(inst(f'harbor/container_{c}', f'Stack {i} Tier {t}', (x + 0.15 * t, 2.6 * t, z)))
    for i, x in enumerate(range(-22, 24, 4)):
        k.append(inst('harbor/bollard', f'Bollard {i}', (x, 0, 33.0)))
        k.append(inst('harbor/fender', f'Fender {i}', (x + 2, -0.6, 34.05)))
    return obj('Harbor', children=k)


# --- the stages ---------------------------------------------------------------------------------
# The starting rifle deals 30 a shot, 60 on the head, one shot every 1.2 s: an enemy of 60 falls
# to one head shot, one of 90 or 120 to two.

def stage(name, content, playTime=-1.0, boxes=(), castles=(), battlefield=(0, 1, 20)):
    return sb.stage(name, content, playTime, boxes, castles, cam=CAM, floor=ROOF, battlefield=battlefield)


def cargo(name, pos, health):
    return inst('props/hp_box', name, pos, root_comps={'HPBox': {'health': health, 'maxHealth': health}})


def barrel(name, pos, **fields):
    return inst('props/explosive_barrel', name, pos, root_comps={'ExplosiveObject': fields} if fields else None)


def path(name, points):
    pts = [waypoint(f'{name} {i}', p) for i, p in enumerate(points)]
    return obj(name, children=pts), pts


def walker(look, name, pos, pts, speed=1.0, health=60, loop=True, extra=None):
    return enemy(look, name, pos, speed=speed, health=health, extra=extra, comps={'MovePath': {
        't': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'loop': loop}})


def climb_face(name, x, z_front, colour='red'):
    """A container end-on to the player: its near face is the wall, the goal along its top."""
    box = inst(f'harbor/container_{colour}', name, (x, 0, z_front + 3.0), euler=(0, 90, 0))
    goal = inst('props/goal_trigger', name + ' Goal', (x, 3.0, z_front - 0.45), scale=(0.6, 1, 2.5),
                root_comps={'GoalObj': {}})
    return [box, goal]


def climber(look, name, x, z_front, speed=1.0, delay=None, health=60, standAttack=False):
    return enemy(look, name, (x, 0, z_front - 0.15), yaw=180, speed=speed, delay=delay, health=health,
                 extra={'climbing': False, 'climbingStandAttack': standAttack}, comps={'TaskType001': {}})


def parachutist(look, name, pos, delay, health=60, fall=1.2):
    chute = inst('props/parachute', 'Parachute', (0, 0, 0))
    return enemy(look, name, pos, delay=delay, health=health, comps={'TaskType004': {
        'speed': 0.5, 'gravity': -fall, 'verticalAngle': 6, 'verticalSpeed': 2, 'horizontalAngle': 8,
        'horizontalSpeed': 1.5, 'parachute': ref(chute)}}, children=[chute])


def ducker(look, name, pos, delay_time=1.2, health=60, delay=None):
    return enemy(look, name, pos, health=health, delay=delay, comps={'TaskType003': {'delayTime': delay_time}})


def thrower(look, name, pos, every=2.5, health=60, delay=None):
    return enemy(look, name, pos, health=health, delay=delay, comps={'TaskType002': {
        'throwDelayTime': every, 'throwPrefab': 'prefab:props/throw_rock'}})


PHYSICS_CARGO = sb.PHYSICS_CARGO


def harbor_01():
    # First watch: punks walk up the lane to a cargo pallet.
    box = cargo('Cargo Pallet', (0, 0, 10), 40)
    return stage('Harbor_01', [
        box,
        enemy('punk', 'Punk 1', (-1.5, 0, 21), attack=True, speed=0.8, health=60),
        enemy('punk', 'Punk 2', (1.5, 0, 23), attack=True, speed=0.8, health=60),
        enemy('bandit_red', 'Bandit', (0.5, 0, 26), attack=True, speed=0.8, health=60, delay=2.0),
        inst('harbor/crate_stack', 'Crates', (-4.5, 0, 17)),
        inst('harbor/container_orange', 'Cover', (7.5, 0, 20)),
    ], boxes=[box])


def harbor_02():
    # The minigun stage: a ninja rush down the lane in waves.
    box = cargo('Cargo Pallet', (0, 0, 10), 60)
    ninjas, lanes = [], []
    for i, (x, z, d) in enumerate([(-2, 22, None), (0, 24, None), (2, 22, None), (-1.5, 26, 2.0),
                                   (1.5, 26, 2.0), (-2.5, 25, 4.0), (2.5, 25, 4.0), (0, 28, 6.0)]):
        name = f'Ninja {i + 1}'
        if d is None:
            ninjas.append(enemy('ninja', name, (x, 0, z), attack=True, speed=1.0, health=60))
            continue
        # Out after the first touch, a ninja starts no attack: it runs its lane up to the pallet.
        lane, pts = path(name + ' Lane', [(x * 0.5, 0, 14), (x * 0.3, 0, 12.5)])
        lanes.append(lane)
        ninjas.append(walker('ninja', name, (x, 0, z), pts, speed=1.0, health=60, loop=False,
                             extra={'ImmediatelyStart': False, 'spawnDelay': d}))
    return stage('Harbor_02', [box] + lanes + ninjas + [
        inst('harbor/crate_stack', 'Crates', (-5, 0, 16)),
        inst('harbor/crate_stack', 'Crates 2', (5, 0, 17)),
    ], boxes=[box])


def harbor_03():
    # Patrols along the quay, a dock boss to keep alive, a barrel between two guards.
    p1, pts1 = path('Quay Patrol', [(-2.5, 0, 25), (2.5, 0, 25), (2.5, 0, 21), (-2.5, 0, 21)])
    p2, pts2 = path('Lane Patrol', [(1.2, 0, 26), (1.2, 0, 16)])
    # The dock boss walks off to the crates and crouches there.
    p3, pts3 = path('Boss Walk', [(-2.8, 0, 16), (-3.4, 0, 17.8)])
    boss = inst('characters/vip', 'Dock Boss', (-2.2, 0, 14), euler=(0, 0, 0), root_comps={
        'NPC': {'ImmediatelyStart': True, 'speed': 0.8},
        'MovePathAnimation': {'t': [ref(p) for p in pts3], 'stopDistance': 0.3, 'rotationSpeed': 360,
                              'animationName': 'StandingToCrouched'}})
    return stage('Harbor_03', [
        p1, p2, p3, boss,
        walker('punk', 'Punk Patrol 1', (-2.0, 0, 24), pts1, speed=1.0),
        walker('punk', 'Punk Patrol 2', (2.0, 0, 22), pts1, speed=1.0),
        walker('bandit_black', 'Bandit Walker', (1.2, 0, 17), pts2, speed=0.9),
        enemy('punk', 'Punk Guard', (-1.6, 0, 28), health=60),
        enemy('punk', 'Punk Guard 2', (-0.2, 0, 28.6), health=60),
        barrel('Barrel', (-0.9, 0, 27.4)),
        inst('harbor/crate_stack', 'Crates', (-3.9, 0, 19.2)),
        inst('harbor/container_blue', 'Cover', (7, 0, 28)),
    ])


def harbor_04():
    # Zombies climb the containers: nothing on top to defend, so one at the top loses the stage.
    content = []
    content += climb_face('Climb Box West', -2.0, 20, 'red')
    content += climb_face('Climb Box East', 2.2, 23, 'green')
    content += [
        climber('zombie_green', 'Zombie Climber 1', -2.0, 20, speed=0.35, health=30),
        climber('zombie_red', 'Zombie Climber 2', 2.2, 23, speed=0.35, health=30, delay=2.0),
        enemy('zombie_green', 'Zombie 1', (0.2, 0, 17), health=60, delay=4.0),
        climber('zombie_green', 'Zombie Climber 3', 2.2, 23, speed=0.35, health=30, delay=6.0),
        enemy('zombie_red', 'Zombie 2', (-0.1, 0, 27), health=60, delay=10.0),
        inst('harbor/crate_stack', 'Crates', (4.5, 0, 15)),
    ]
    return stage('Harbor_04', content)


def harbor_05():
    # Ninjas drop in under canopies, others duck behind crates; 45 s on the clock.
    box = cargo('Cargo Pallet', (0, 0, 10), 30)
    return stage('Harbor_05', [
        box,
        parachutist('ninja', 'Ninja Chute 1', (-1.5, 11, 24), delay=1.0),
        parachutist('ninja', 'Ninja Chute 2', (1.5, 12, 26), delay=4.0),
        parachutist('ninja', 'Ninja Chute 3', (0, 11, 22), delay=8.0),
        ducker('ninja', 'Ninja Ducker 1', (-2.0, 0, 19.5), delay_time=1.5),
        ducker('ninja', 'Ninja Ducker 2', (2.2, 0, 21.5), delay_time=1.5),
        enemy('ninja', 'Ninja Runner', (0.5, 0, 27), attack=True, speed=0.8, health=60, delay=6.0),
        inst('harbor/crate_stack', 'Crates West', (-2.6, 0, 20.6)),
        inst('harbor/crate_stack', 'Crates East', (2.8, 0, 22.6)),
    ], playTime=45.0, boxes=[box])


def harbor_06():
    # Bandits batter the signal post from the near side; drones cruise with cargo.
    post = inst('harbor/signal_post', 'Signal Post', (0, 0, 16),
                root_comps={'CastleHitObject': {'health': 30}})
    b1 = enemy('bandit_black', 'Bandit Black 1', (-1.8, 0, 23), health=90)
    b2 = enemy('bandit_red', 'Bandit Red 1', (1.8, 0, 24), health=90)
    return stage('Harbor_06', [
        post,
        enemy('bandit_red', 'Bandit Red Raider', (-0.8, 0, 14.6), yaw=0, standAttack=True, attackDamage=1,
              attackDelay=1.5, health=60),
        enemy('bandit_black', 'Bandit Black Raider', (0.9, 0, 14.5), yaw=0, standAttack=True, attackDamage=1,
              attackDelay=1.5, health=60),
        b1, b2,
        thrower('bandit_red', 'Bandit Thrower', (2.4, 0, 28), every=3.0),
        enemy('bandit_black', 'Bandit Late', (-1.0, 0, 26), health=90, delay=5.0),
        enemy('bandit_red', 'Bandit Last', (1.2, 0, 27), health=90, delay=9.0),
        inst('props/drone', 'Drone', (0, 5, 22), root_comps={'Drone': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'gold': 20}}, child_comps=PHYSICS_CARGO),
        inst('props/drone_ex', 'Patrol Drone', (2, 5.5, 22), root_comps={'DroneEx': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'targets': [ref(b1), ref(b2)]}}),
        inst('props/gas_tank', 'Gas Tank', (-3.2, 0, 22)),
        inst('harbor/container_grey', 'Cover', (-6.5, 0, 26)),
    ], castles=[post])


def harbor_07():
    # The night shift: every trick on the quay at once, against a 60 s clock, a pilot to guard.
    box1 = cargo('Cargo West', (-1.5, 0, 11), 40)
    box2 = cargo('Cargo East', (1.5, 0, 11), 40)
    p, pts = path('Quay Patrol', [(-0.5, 0, 26), (3, 0, 26), (3, 0, 23), (-0.5, 0, 23)])
    za = enemy('zombie_red', 'Zombie Red', (-0.6, 0, 24), attack=True, speed=0.5, health=90)
    bb = enemy('bandit_black', 'Bandit Black', (1.2, 0, 25), attack=True, speed=0.5, health=90)
    content = [box1, box2, p]
    content += climb_face('Climb Box', -2.6, 21, 'blue')
    content += [
        za, bb,
        walker('punk', 'Punk Patrol', (0, 0, 26), pts, speed=1.2, health=90),
        climber('ninja', 'Ninja Climber', -2.6, 21, speed=0.45),
        thrower('bandit_red', 'Bandit Thrower', (2.2, 0, 29), every=2.5),
        ducker('punk', 'Punk Ducker', (2.4, 0, 19.5), delay_time=1.5),
        parachutist('ninja', 'Ninja Chute', (0.5, 12, 23), delay=3.0),
        # The late ones wait out of the dynamite's reach: a blast also hits those not yet out.
        enemy('zombie_green', 'Zombie Late', (2.0, 0, 28.5), attack=True, speed=0.6, health=60, delay=8.0),
        enemy('punk', 'Punk Late', (1.0, 0, 29), attack=True, speed=0.6, health=90, delay=12.0),
        enemy('bandit_black', 'Bandit Last', (-0.2, 0, 26.5), health=90, delay=18.0),
        inst('props/drone_ex', 'Patrol Drone', (0, 5.5, 24), root_comps={'DroneEx': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'targets': [ref(za), ref(bb)]}}),
        barrel('Barrel', (3.6, 0, 22.0)),
        inst('props/dynamite', 'Dynamite', (-2.6, 0, 30)),
        inst('props/gas_tank', 'Gas Tank', (4.5, 0, 25)),
        vip('Harbour Pilot', (-2.4, 0, 13), yaw=150),
        inst('harbor/crate_stack', 'Crates', (2.9, 0, 20.6)),
    ]
    return stage('Harbor_07', content, playTime=60.0, boxes=[box1, box2])


def harbor_08():
    # The boss: the dragon circles over the quay edge; ninjas and bandits come for the cargo.
    box = cargo('Cargo Pallet', (0, 0, 11), 60)
    r1 = inst('props/flight_route', 'Route 1', (-4, 1.5, 26), scale=(0.45, 0.7, 0.5))
    r2 = inst('props/flight_route', 'Route 2', (4, 1.5, 29), euler=(0, 180, 0), scale=(0.45, 0.7, 0.5))
    dragon = enemy('dragon', 'Dragon', (-4, 5.7, 26), kind='FlyEnemy', health=640,
                   extra={'routes': [ref(r1), ref(r2)]})
    n1 = enemy('ninja', 'Ninja 1', (-1.5, 0, 23), attack=True, speed=0.8, health=200)
    b1 = enemy('bandit_black', 'Bandit Black', (0, 0, 27), attack=True, speed=0.6, health=240, delay=6.0)
    content = [box, r1, r2, dragon, n1, b1]
    content += climb_face('Climb Box', 2.6, 22, 'orange')
    return stage('Harbor_08', content + [
        climber('ninja', 'Ninja Climber', 2.6, 22, speed=0.45, health=60, delay=4.0),
        enemy('punk', 'Punk', (-0.5, 0, 28), attack=True, speed=0.7, health=240, delay=10.0),
        enemy('zombie_red', 'Zombie Red', (0.8, 0, 28), attack=True, speed=0.6, health=240, delay=14.0),
        # The last wave lands when the dragon has been circling for a while.
        enemy('bandit_red', 'Bandit Red', (-1.2, 0, 27.5), attack=True, speed=0.7, health=240, delay=18.0),
        enemy('ninja', 'Ninja 3', (0.4, 0, 26.5), attack=True, speed=0.9, health=240, delay=22.0),
        inst('props/drone_ex', 'Patrol Drone', (0, 6, 24), root_comps={'DroneEx': {
            'speed': 2.0, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'targets': [ref(n1), ref(b1)]}}),
        inst('props/drone_bomb', 'Bomb Drone', (-2, 6.5, 26), root_comps={'Drone': {
            'speed': 1.6, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'gold': 30}}),
        enemy('ninja', 'Ninja 2', (1.0, 0, 24), attack=True, speed=0.8, health=240, delay=3.0),
        thrower('bandit_red', 'Bandit Thrower', (-2.2, 0, 28), every=3.0, health=200),
        inst('harbor/crate_stack', 'Crates', (5, 0, 18)),
    ], boxes=[box], battlefield=(0, 3, 22))


STAGES = [harbor_01, harbor_02, harbor_03, harbor_04, harbor_05, harbor_06, harbor_07, harbor_08]


def scene():
    return sb.scene(cam_pos=CAM, sun_euler=(38, -35, 0), world=harbor_set(), stages=STAGES,
                    sky={'skyTopColor': [0.52, 0.58, 0.64, 1], 'skyHorizonColor': [0.78, 0.8, 0.82, 1],
                         'farClipPlane': 400},
                    light={'color': [0.86, 0.9, 0.97, 1], 'intensity': 0.85, 'ambientColor': [0.46, 0.5, 0.56, 1],
                           'fog': True, 'fogColor': [0.74, 0.77, 0.8, 1], 'fogStart': 45, 'fogEnd': 190})


if __name__ == '__main__':
    write_materials()
    write_prefabs()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'Harbor.scene.json')
    with open(out, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
