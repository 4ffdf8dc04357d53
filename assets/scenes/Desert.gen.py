#!/usr/bin/env python3
# Writes assets/scenes/Desert.scene.json and the Desert's own meshes (meshes/desert/) and
# materials (materials/desert/): python3 assets/scenes/Desert.gen.py. Edit the stages and the look
# here, not in the JSON. The stage rig helpers, the presentation and the screens come from
# Sandbox.gen.py.
import importlib.util
import json
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..')
_spec = importlib.util.spec_from_file_location('sandbox_gen', os.path.join(HERE, 'Sandbox.gen.py'))
sb = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sb)
obj, inst, ref, enemy, vip, hp_box, explosive, waypoint, goal = (
    sb.obj, sb.inst, sb.ref, sb.enemy, sb.vip, sb.hp_box, sb.explosive, sb.waypoint, sb.goal)

# The sniper lies on a sandstone outcrop this high above the desert floor.
LEDGE = 1.5
CAM = (0, LEDGE + 2.6, 1.0)
# Throwers stand on the roofs of the two huts behind the plaza (-3 and 5 once drawn in).
ROOF_BACK = (-5.45, 2.2, 40)
ROOF_FAR = (9.1, 2.2, 44)

# --- materials ----------------------------------------------------------------------------------

MATERIALS = {
    # Terrain, rock and adobe carry their colours in the mesh.
    'vertex': {'shader': 'LitColor', 'color': '#FFFFFF'},
    'sandstone': {'shader': 'LitColor', 'color': '#B8754A'},
    'rock_dark': {'shader': 'LitColor', 'color': '#7A4A33'},
    'adobe': {'shader': 'LitColor', 'color': '#C98F5E'},
    'wood': {'shader': 'LitColor', 'color': '#6B4A2E'},
    'wood_light': {'shader': 'LitColor', 'color': '#9A7048'},
    'tank_metal': {'shader': 'LitColor', 'color': '#7D8A8C'},
    'rust': {'shader': 'LitColor', 'color': '#8C4B2A'},
    'cactus': {'shader': 'LitColor', 'color': '#4F7A3A'},
    'cactus_dark': {'shader': 'LitColor', 'color': '#3D6530'},
    'cloth': {'shader': 'LitColor', 'color': '#B8432F'},
    'cloth_sand': {'shader': 'LitColor', 'color': '#D9C39A'},
    'bone': {'shader': 'LitColor', 'color': '#E6DCC8'},
    'water': {'shader': 'Transparent', 'color': [0.3, 0.55, 0.6, 0.8]},
}


def write_materials():
    sb.write_material_folder('desert', MATERIALS)


def mat(name):
    if name not in MATERIALS:
        sys.exit(f'no desert material {name}')
    return 'material:desert/' + name


# --- meshes -------------------------------------------------------------------------------------

def hexcol(h, k=1.0):
    return [round(min(1.0, int(h[i:i + 2], 16) / 255 * k), 3) for i in (1, 3, 5)] + [1.0]


class MeshBuilder:
    def __init__(self):
        self.p, self.n, self.c, self.i = [], [], [], []

    def vert(self, v, n, col):
        self.p += [round(x, 3) for x in v]
        self.n += [round(x, 3) for x in n]
        self.c += col
        return len(self.p) // 3 - 1

    def tri_flat(self, a, b, c, col):
        # One face normal: the rock and adobe read as facetted, hand-cut shapes.
        u = [b[k] - a[k] for k in range(3)]
        w = [c[k] - a[k] for k in range(3)]
        n = [u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]]
        ln = math.sqrt(sum(x * x for x in n)) or 1.0
        n = [x / ln for x in n]
        base = self.vert(a, n, col)
        self.vert(b, n, col)
        self.vert(c, n, col)
        self.i += [base, base + 1, base + 2]

    def quad_flat(self, a, b, c, d, col):
        self.tri_flat(a, b, c, col)
        self.tri_flat(a, c, d, col)

    def box(self, lo, hi, col, skip_bottom=True):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        q = self.quad_flat
        q((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), col)  # +z
        q((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), col)  # -z
        q((x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1), col)  # +x
        q((x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0), col)  # -x
        q((x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (x0, y1, z0), col)  # top
        if not skip_bottom:
            q((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), col)

    def doc(self):
        return {'positions': self.p, 'normals': self.n, 'colors': self.c, 'indices': self.i}


def dunes_mesh():
    # The desert floor: flat where the stages play (so the collider below matches it), rising
    # into wind-combed dunes toward the horizon and the flanks.
    rnd = random.Random(22)
    size, cells = 240.0, 56
    step = size / cells

    def height(x, z):
        zz = z - 30.0
        # 0 inside the play area, 1 well outside it.
        dx = max(0.0, abs(x) - 20.0) / 25.0
        dz = max(0.0, zz - 20.0) / 30.0
        back = max(0.0, -z - 12.0) / 20.0
        rise = min(1.0, math.sqrt(dx * dx + dz * dz + back * back))
        rise = rise * rise * (3 - 2 * rise)
        wave = (math.sin(x * 0.11 + z * 0.05) * 2.2 + math.sin(x * 0.04 - z * 0.13 + 1.3) * 3.0 +
                math.sin(x * 0.23 + z * 0.19) * 0.6)
        return rise * (5.5 + wave)

    b = MeshBuilder()
    n = cells + 1
    for r in range(n):
        for c in range(n):
            x = -size / 2 + c * step
            z = 30.0 - size / 2 + r * step
            e = 0.5
            nx = height(x - e, z) - height(x + e, z)
            nz = height(x, z - e) - height(x, z + e)
            ln = math.sqrt(nx * nx + (2 * e) ** 2 + nz * nz)
            k = rnd.uniform(0.94, 1.04)
            col = [round(min(1.0, v * k), 3) for v in hexcol('#DDAA66')[:3]] + [1.0]
            b.vert((x, height(x, z), z), (nx / ln, 2 * e / ln, nz / ln), col)
    for r in range(cells):
        for c in range(cells):
            a = r * n + c
            b.i += [a, a + n, a + n + 1, a, a + n + 1, a + 1]
    return b.doc()


def mesa_mesh(seed, sides=9, radius=10.0, height=14.0):
    # A flat-topped butte: an uneven polygon in strata, each band a little narrower.
    rnd = random.Random(seed)
    b = MeshBuilder()
    bands = [('#A65E3A', 0.0), ('#B8704A', 0.28), ('#9A5234', 0.45), ('#C27E55', 0.62), ('#A86140', 0.85)]
    radii = [radius * rnd.uniform(0.8, 1.15) for _ in range(sides)]
    angles = [2 * math.pi * k / sides + rnd.uniform(-0.15, 0.15) for k in range(sides)]
    for bi, (hx, f0) in enumerate(bands):
        f1 = bands[bi + 1][1] if bi + 1 < len(bands) else 1.0
        y0, y1 = f0 * height, f1 * height
        s0, s1 = 1.0 - f0 * 0.22, 1.0 - f1 * 0.22
        col = hexcol(hx)
        for k in range(sides):
            k2 = (k + 1) % sides
            p = [(math.cos(angles[j]) * radii[j], math.sin(angles[j]) * radii[j]) for j in (k, k2)]
            b.quad_flat((p[0][0] * s0, y0, p[0][1] * s0), (p[0][0] * s1, y1, p[0][1] * s1),
                        (p[1][0] * s1, y1, p[1][1] * s1), (p[1][0] * s0, y0, p[1][1] * s0), col)
    top = hexcol('#C48A5E')
    s = 1.0 - 0.22
    centre = (0.0, height, 0.0)
    for k in range(sides):
        k2 = (k + 1) % sides
        a = (math.cos(angles[k]) * radii[k] * s, height, math.sin(angles[k]) * radii[k] * s)
        c = (math.cos(angles[k2]) * radii[k2] * s, height, math.sin(angles[k2]) * radii[k2] * s)
        b.tri_flat(centre, c, a, top)
    return b.doc()


def hut_mesh(w=4.0, d=3.5, h=2.6):
    # An adobe hut: thick walls, a parapet, roof beams sticking out, a dark door and windows.
    b = MeshBuilder()
    wall = hexcol('#C98F5E')
    trim = hexcol('#B57A4C')
    dark = hexcol('#3A2418')
    beam = hexcol('#6B4A2E')
    b.box((-w / 2, 0, -d / 2), (w / 2, h, d / 2), wall)
    b.box((-w / 2 - 0.05, h, -d / 2 - 0.05), (w / 2 + 0.05, h + 0.35, -d / 2 + 0.2), trim)
    b.box((-w / 2 - 0.05, h, d / 2 - 0.2), (w / 2 + 0.05, h + 0.35, d / 2 + 0.05), trim)
    b.box((-w / 2 - 0.05, h, -d / 2), (-w / 2 + 0.2, h + 0.35, d / 2), trim)
    b.box((w / 2 - 0.2, h, -d / 2), (w / 2 + 0.05, h + 0.35, d / 2), trim)
    for k in range(4):
        x = -w / 2 + 0.6 + k * (w - 1.2) / 3
        b.box((x - 0.09, h - 0.45, -d / 2 - 0.45), (x + 0.09, h - 0.27, d / 2 + 0.45), beam)
    # Door and windows on the -z face (turned toward the sniper).
    b.box((-0.45, 0, -d / 2 - 0.03), (0.45, 1.8, -d / 2 + 0.01), dark)
    for x in (-w / 2 + 0.7, w / 2 - 0.7):
        b.box((x - 0.3, 1.15, -d / 2 - 0.03), (x + 0.3, 1.7, -d / 2 + 0.01), dark)
    return b.doc()


def strata_box_mesh():
    # A unit box in sandstone bands: scaled up, it is the climbing face of a small mesa.
    b = MeshBuilder()
    bands = ['#B8704A', '#A65E3A', '#C27E55', '#9A5234', '#B8704A', '#C48A5E']
    for k, hx in enumerate(bands):
        y0, y1 = -0.5 + k / len(bands), -0.5 + (k + 1) / len(bands)
        b.box((-0.5, y0, -0.5), (0.5, y1, 0.5), hexcol(hx))
    return b.doc()


MESHES = {
    'strata_box': strata_box_mesh,
    'dunes': dunes_mesh,
    'mesa_a': lambda: mesa_mesh(3, 9, 11.0, 16.0),
    'mesa_b': lambda: mesa_mesh(7, 8, 7.0, 10.0),
    'mesa_c': lambda: mesa_mesh(11, 11, 16.0, 12.0),
    'hut': hut_mesh,
    'hut_small': lambda: hut_mesh(3.0, 2.8, 2.2),
}


def write_meshes():
    folder = os.path.join(ROOT, 'meshes', 'desert')
    os.makedirs(folder, exist_ok=True)
    for name, make in MESHES.items():
        with open(os.path.join(folder, name + '.mesh.json'), 'w') as f:
            json.dump(make(), f, separators=(',', ':'))
            f.write('\n')


def mesh(name):
    if name not in MESHES:
        sys.exit(f'no desert mesh {name}')
    return 'mesh:desert/' + name


# --- scenery ------------------------------------------------------------------------------------

def solid(name, pos, scale, material, mesh_name='mesh:cube', euler=None, collider=True, shadow=False):
    comps = [{'type': 'MeshRenderer', 'mesh': mesh_name, 'materials': [mat(material)], 'blobShadow': shadow}]
    if collider:
        comps.append({'type': 'BoxCollider', 'size': [1, 1, 1]})
    return obj(name, pos, euler=euler, scale=scale, comps=comps)


def hut(name, pos, yaw=0, small=False):
    w, d, h = (3.0, 2.8, 2.2) if small else (4.0, 3.5, 2.6)
    return obj(name, pos, euler=(0, yaw, 0), comps=[
        {'type': 'MeshRenderer', 'mesh': mesh('hut_small' if small else 'hut'), 'materials': [mat('vertex')],
         'blobShadow': False},
        {'type': 'BoxCollider', 'size': [w, h, d], 'center': [0, h / 2, 0]}])


def water_tower(name, pos):
    legs = [solid(f'Leg {i}', (x, 2.5, z), (0.22, 5.0, 0.22), 'wood', collider=False)
            for i, (x, z) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)])]
    braces = [solid('Brace X', (0, 2.2, -1), (2.1, 0.12, 0.12), 'wood_light', collider=False),
              solid('Brace Z', (1, 2.2, 0), (0.12, 0.12, 2.1), 'wood_light', collider=False)]
    tank = solid('Tank', (0, 6.1, 0), (2.8, 2.2, 2.8), 'tank_metal', mesh_name='mesh:cylinder')
    roof = solid('Roof', (0, 7.7, 0), (3.1, 1.0, 3.1), 'rust', mesh_name='mesh:cone', collider=False)
    return obj(name, pos, children=legs + braces + [tank, roof])


def cactus(name, pos, height=2.6, arms=((0.45, 1.3, 0.9), (-0.4, 1.7, 0.7)), yaw=0):
    parts = [solid('Trunk', (0, height / 2, 0), (0.42, height / 2, 0.42), 'cactus', mesh_name='mesh:capsule',
                   collider=False)]
    for i, (side, at, up) in enumerate(arms):
        x = 0.35 if side > 0 else -0.35
        parts.append(solid(f'Arm {i}', (x + side * 0.35, at, 0), (0.62, 0.24, 0.24), 'cactus_dark',
                           mesh_name='mesh:cube', collider=False))
        parts.append(solid(f'Arm {i} Up', (x + side * 0.75, at + up / 2, 0), (0.26, up / 2 + 0.1, 0.26),
                           'cactus', mesh_name='mesh:capsule', collider=False))
    return obj(name, pos, euler=(0, yaw, 0), children=parts)


def scenery():
    rnd = random.Random(29)
    items = [
        obj('Dunes', (0, 0, 0), comps=[{'type': 'MeshRenderer', 'mesh': mesh('dunes'),
                                         'materials': [mat('vertex')], 'blobShadow': False}]),
        # The floor the stages play on; the dunes mesh is its picture.
        obj('Floor', (0, -0.5, 30), scale=(120, 1, 120), comps=[{'type': 'BoxCollider', 'size': [1, 1, 1]}]),
        # The sniper's outcrop.
        solid('Outcrop', (0.5, LEDGE / 2, -2.5), (7.0, LEDGE, 9.0), 'sandstone', euler=(0, 4, 0)),
        solid('Outcrop Lip', (-2.8, LEDGE + 0.25, 1.2), (1.6, 0.6, 1.2), 'rock_dark', euler=(0, 20, 0)),
        solid('Outcrop Boulder', (3.6, LEDGE + 0.4, 0.4), (1.4, 1.0, 1.6), 'rock_dark', euler=(6, -15, 4)),
    ]
    for i, (m, x, z, yaw, s) in enumerate([('mesa_a', -38, 95, 10, 1.0), ('mesa_c', 25, 120, 40, 1.2),
                                           ('mesa_b', 55, 70, 70, 1.0), ('mesa_b', -62, 60, 5, 1.3),
                                           ('mesa_a', 90, 130, 120, 1.1), ('mesa_c', -95, 120, 80, 1.0)]):
        items.append(obj(f'Mesa {i}', (x, -0.5, z), euler=(0, yaw, 0), scale=(s, s, s), comps=[
            {'type': 'MeshRenderer', 'mesh': mesh(m), 'materials': [mat('vertex')], 'blobShadow': False}]))
    # The outpost: huts around a plaza, the water tower at its back.
    items += [
        hut('Hut West', (-11, 0, 31), yaw=12),
        hut('Hut East', (10.5, 0, 33), yaw=-15),
        hut('Hut Back', (-3, 0, 40), yaw=3, small=True),
        hut('Hut Far', (5, 0, 44), yaw=-8, small=True),
        water_tower('Water Tower', (13, 0, 42)),
        solid('Well', (-6, 0.4, 26), (1.4, 0.8, 1.4), 'sandstone', mesh_name='mesh:cylinder'),
        solid('Well Water', (-6, 0.81, 26), (1.1, 0.02, 1.1), 'water', mesh_name='mesh:cylinder', collider=False),
        solid('Fence 1', (-16, 0.5, 24), (0.12, 1.0, 6.0), 'wood_light', collider=False),
        solid('Fence 2', (16, 0.5, 25), (0.12, 1.0, 6.0), 'wood_light', collider=False),
        solid('Awning', (10.5, 2.0, 30.6), (3.0, 0.08, 1.6), 'cloth', euler=(-12, -15, 0), collider=False),
        solid('Awning Pole', (9.2, 1.0, 29.7), (0.08, 2.0, 0.08), 'wood', collider=False),
        solid('Skull', (7, 0.25, 18), (0.6, 0.45, 0.5), 'bone', mesh_name='mesh:sphere', collider=False),
    ]
    for i in range(14):
        side = -1 if i % 2 else 1
        x = side * rnd.uniform(9, 28)
        z = rnd.uniform(8, 55)
        if abs(x) < 17 and 24 < z < 46:  # keep the outpost plaza free
            x = side * rnd.uniform(18, 28)
        items.append(cactus(f'Cactus {i}', (round(x, 2), 0, round(z, 2)), height=round(rnd.uniform(1.8, 3.4), 2),
                            yaw=rnd.randrange(360)))
    for i in range(10):
        x, z = rnd.uniform(-30, 30), rnd.uniform(6, 60)
        s = rnd.uniform(0.4, 1.2)
        items.append(solid(f'Rock {i}', (round(x, 2), s * 0.3, round(z, 2)), (s * 1.3, s * 0.7, s),
                           'rock_dark', mesh_name='mesh:sphere', euler=(0, rnd.randrange(360), 0), collider=False))
    return obj('Scenery', children=items)


# --- the stage rig ------------------------------------------------------------------------------

def stage(name, content, playTime=-1.0, boxes=(), castles=(), battlefield=(0, 1, 22)):
    c = CAM
    # The opening view is narrow on a phone held upright: the play is laid out wide here and
    # drawn in toward the centre line, so that every character, wherever it walks, stays in view
    # of every other.
    for o in content:
        squeeze(o, SQUEEZE)
    for o in content:
        for x, z, what in positions(o):
            if abs(x) > 0.12 * (z - c[2]):
                sys.exit(f'{name}/{what}: outside the opening view at x {x:.2f}, z {z}')
    return sb.stage(name, content, playTime, boxes, castles, cam=CAM, floor=LEDGE, battlefield=battlefield)


SQUEEZE = 0.55


def squeeze(o, k):
    if 'prefab' not in o and not o['components'] and o.get('children'):
        for child in o['children']:  # a path: its waypoints
            squeeze(child, k)
        return
    t = o['transform']
    t['position'][0] = round(t['position'][0] * k, 3)
    if o.get('prefab') == 'props/flight_route':
        t['scale'][0] = round(t['scale'][0] * k, 3)


def positions(o):
    # Where the characters start and the waypoints they walk to.
    if o.get('prefab', '').startswith('characters/'):
        yield o['transform']['position'][0], o['transform']['position'][2], o['name']
    if 'prefab' not in o and not o['components']:
        for child in o.get('children', []):
            if child.get('prefab') == 'props/waypoint':
                yield child['transform']['position'][0], child['transform']['position'][2], child['name']


def path(prefix, points):
    return [waypoint(f'{prefix} {i}', p) for i, p in enumerate(points)]


def walker(look, name, pts, speed=1.0, health=30, loop=True, animation=None, **kw):
    if animation:
        move = {'MovePathAnimation': {'t': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360,
                                      'animationName': animation}}
    else:
        move = {'MovePath': {'t': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'loop': loop}}
    start = pts[0]['transform']['position']
    return enemy(look, name, tuple(start), speed=speed, health=health, comps=move, **kw)


def ducker(look, name, pos, delay_time=1.2, health=30, **kw):
    return enemy(look, name, pos, health=health, comps={'TaskType003': {'delayTime': delay_time}}, **kw)


def thrower(look, name, pos, every=2.0, health=30, **kw):
    return enemy(look, name, pos, health=health, comps={
        'TaskType002': {'throwDelayTime': every, 'throwPrefab': 'prefab:props/throw_rock'}}, **kw)


def parachutist(look, name, pos, delay, health=30, fall=-1.0):
    chute = inst('props/parachute', 'Parachute', (0, 0, 0))
    return enemy(look, name, pos, delay=delay, health=health, comps={'TaskType004': {
        'speed': 0.5, 'gravity': fall, 'verticalAngle': 6, 'verticalSpeed': 2, 'horizontalAngle': 8,
        'horizontalSpeed': 1.5, 'parachute': ref(chute)}}, children=[chute])


def climber(look, name, pos, speed=0.5, delay=None, health=30, standAttack=False):
    # At the cliff foot, its back to the rock.
    return enemy(look, name, pos, yaw=180, speed=speed, delay=delay, health=health,
                 extra={'climbing': False, 'climbingStandAttack': standAttack}, comps={'TaskType001': {}})


def cliff(name, x, z, height, width=6.0):
    # The climbing face of a small mesa with its goal along the top edge.
    face = solid(name + ' Face', (x, height / 2, z + 0.3), (width, height, 0.6), 'vertex', mesh_name=mesh('strata_box'))
    body = solid(name + ' Body', (x, height / 2 - 0.01, z + 3.6), (width + 1.2, height - 0.02, 6.0), 'vertex',
                 mesh_name=mesh('strata_box'))
    cap = solid(name + ' Cap', (x, height + 0.05, z + 3.0), (width + 0.6, 0.1, 6.6), 'sandstone', collider=False)
    g = inst('props/goal_trigger', name + ' Goal', (x, height + 0.4, z - 0.6), scale=(width * 0.8, 1, 2.5),
             root_comps={'GoalObj': {}})
    return [face, body, cap, g]


# Cargo crates fall only once the drop turns their gravity on.
PHYSICS_CARGO = {'Cargo': {'Rigidbody': {'isKinematic': False, 'useGravity': False}}}


def drone(name, pos, speed=2.0, gold=20):
    return inst('props/drone', name, pos, root_comps={'Drone': {
        'speed': speed, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'gold': gold}}, child_comps=PHYSICS_CARGO)


def drone_ex(name, pos, targets, speed=2.0):
    return inst('props/drone_ex', name, pos, root_comps={'DroneEx': {
        'speed': speed, 'rotationSpeed': 270, 'offset': [0, 2.5, 0], 'targets': [ref(t) for t in targets]}})


def castle(name, pos, health, yaw=180):
    return inst('props/castle_target', name, pos, euler=(0, yaw, 0), root_comps={'CastleHitObject': {'health': health}})


def flyer(name, pos, routes, health, speed=0.2, delay=None):
    return enemy('dragon', name, pos, kind='FlyEnemy', health=health, speed=speed, delay=delay,
                 extra={'routes': [ref(r) for r in routes]})


def route(name, pos, yaw=0, scale=(0.5, 0.8, 0.5)):
    return inst('props/flight_route', name, pos, euler=(0, yaw, 0), scale=scale)


# --- the stages ---------------------------------------------------------------------------------
# Halvern, the starting rifle, does 30 on the body and 60 on the head: 30 hit points fall to one
# body shot, 60 to one head shot, 90 to a head shot and a body shot.

def desert_01():
    # The outpost at dawn: skeletons on watch, two of them after the supply crate.
    box = hp_box('Supply Crate', (1.0, 0, 12), 40)
    loop = path('Patrol', [(-4, 0, 27), (-1, 0, 30), (3, 0, 28), (0, 0, 24)])
    return stage('Desert_01', [
        box, obj('Patrol Path', children=loop),
        enemy('skeleton', 'Skeleton Well', (-3.5, 0, 24), health=30),
        enemy('skeleton', 'Skeleton Hut', (4, 0, 29), yaw=200, health=60),
        walker('skeleton', 'Skeleton Patrol', loop, speed=0.8),
        ducker('skeleton', 'Skeleton Ducker', (2, 0, 34), delay_time=1.5, health=60),
        enemy('skeleton', 'Skeleton Raider 1', (-2, 0, 30), attack=True, speed=0.6, health=30,
              attackDamage=1, attackDelay=1.0),
        enemy('skeleton', 'Skeleton Raider 2', (4.5, 0, 32), attack=True, speed=0.6, health=30,
              attackDamage=1, attackDelay=1.0),
    ], boxes=[box])


def desert_02():
    # A caravan trader at the well; goblins close in, some by a powder barrel.
    loop = path('Trail', [(3, 0, 20), (4, 0, 25), (1, 0, 27), (0, 0, 22)])
    return stage('Desert_02', [
        vip('Trader', (-4.2, 0, 24), yaw=150),
        obj('Trail', children=loop),
        enemy('goblin', 'Goblin Camp 1', (2.2, 0, 27.5), health=30),
        enemy('goblin', 'Goblin Camp 2', (3.5, 0, 28.4), yaw=210, health=30),
        explosive('props/explosive_barrel', 'Powder Barrel', (2.9, 0, 28.9), damageRadius=2.6),
        enemy('goblin', 'Goblin Camp 3', (-1.5, 0, 32), health=60),
        thrower('goblin', 'Goblin Thrower', ROOF_BACK, every=2.5, health=30),
        walker('goblin', 'Goblin Scout', loop, speed=1.1, health=30),
        enemy('goblin', 'Goblin Watch', (5.5, 0, 36), health=60),
        inst('props/gas_tank', 'Gas Tank', (5.0, 0, 31.5)),
        enemy('goblin', 'Goblin Late', (-4, 0, 36), delay=4.0, health=60),
    ])


def desert_03():
    # The rocket launcher against a skeleton horde walking on the ammunition crates.
    b1 = hp_box('Crate West', (-2.5, 0, 12), 12)
    b2 = hp_box('Crate East', (2.5, 0, 12), 12)
    horde = []
    for i, (x, z) in enumerate([(-4, 30), (-3, 31.5), (-5, 32), (4, 33), (5, 34.5), (3.5, 35)]):
        horde.append(enemy('skeleton', f'Skeleton {i + 1}', (x, 0, z), health=100, attack=True, speed=0.5,
                           attackDamage=1, attackDelay=1.0))
    # They rise from the sand between the crates and the horde, out of reach of the first blasts
    # (a blast also strikes those still waiting to appear).
    late = [enemy('skeleton', f'Skeleton Late {i + 1}', (x, 0, z), delay=6.0, health=100)
            for i, (x, z) in enumerate(((-3, 19), (0, 18), (3, 19)))]
    return stage('Desert_03', [
        b1, b2, *horde, *late,
        explosive('props/explosive_barrel', 'Barrel West', (-4, 0, 33)),
        explosive('props/dynamite', 'Dynamite East', (4.5, 0, 36)),
        enemy('zombie_green', 'Zombie Green', (-6, 0, 38), health=100),
    ], boxes=[b1, b2])


def desert_04():
    # Goblins and a ninja climb the mesa; nothing on it to defend, so one on top loses the stage.
    content = cliff('Mesa', 0, 30, 5.0)
    content += [
        climber('goblin', 'Goblin Climber 1', (-1.6, 0, 29.85), speed=0.2, health=30),
        climber('ninja', 'Ninja Climber', (1.4, 0, 29.85), speed=0.2, delay=6.0, health=30),
        climber('goblin', 'Goblin Climber 2', (0, 0, 29.85), speed=0.2, delay=12.0, health=30),
        thrower('skeleton', 'Skeleton Thrower', (2.0, 5.0, 32), every=3.0, health=60),
        enemy('goblin', 'Goblin Guard 1', (-4, 0, 26), health=30),
        enemy('goblin', 'Goblin Guard 2', (4, 0, 25), yaw=200, health=60),
        ducker('skeleton', 'Skeleton Ducker', (-1.0, 0, 22), delay_time=1.5, health=60),
    ]
    return stage('Desert_04', content, battlefield=(0, 2.5, 28))


def desert_05():
    # Bandits hack at the signal post while more drop in by parachute, against the clock. The
    # attackers stand on the near side: a blow lands on the post wherever they are.
    post = castle('Signal Post', (0, 0, 22), 30)
    arrival = path('Arrival', [(5, 0, 34), (3, 0, 30), (2, 0, 27)])
    return stage('Desert_05', [
        post, obj('Arrival', children=arrival),
        enemy('bandit_red', 'Bandit Red 1', (-0.8, 0, 20.4), yaw=0, standAttack=True, health=60,
              attackDamage=1, attackDelay=1.5),
        enemy('bandit_black', 'Bandit Black 1', (0.9, 0, 20.5), yaw=0, standAttack=True, health=60,
              attackDamage=1, attackDelay=1.5),
        enemy('bandit_red', 'Bandit Red 2', (-4, 0, 30), health=30),
        walker('bandit_black', 'Bandit Black Runner', arrival, speed=1.0, health=60, animation='Attack'),
        parachutist('bandit_red', 'Bandit Chute 1', (-3, 8, 28), delay=2.0, health=30, fall=-0.5),
        parachutist('bandit_black', 'Bandit Chute 2', (3, 8.5, 30), delay=4.0, health=30, fall=-0.5),
        thrower('bandit_red', 'Bandit Thrower', ROOF_BACK, every=2.5, health=60),
        enemy('punk', 'Punk', (-5, 0, 34), health=60),
    ], playTime=75.0, castles=[post], battlefield=(0, 1, 24))


def desert_06():
    # Drones ferry crates over the plaza; zombies from the dunes go for the water barrels.
    b1 = hp_box('Water Barrels', (-2.0, 0, 13), 20)
    b2 = hp_box('Grain Sacks', (2.0, 0, 13), 20)
    z1 = enemy('zombie_green', 'Zombie Green 1', (-4, 0, 32), attack=True, speed=0.45, health=60,
               attackDamage=1, attackDelay=1.0)
    z2 = enemy('zombie_red', 'Zombie Red 1', (4, 0, 34), attack=True, speed=0.45, health=60,
               attackDamage=1, attackDelay=1.0)
    z3 = enemy('zombie_green', 'Zombie Green 2', (0, 0, 36), attack=True, speed=0.45, health=90, delay=5.0,
               attackDamage=1, attackDelay=1.0)
    return stage('Desert_06', [
        b1, b2, z1, z2, z3,
        vip('Water Keeper', (-4.8, 0, 26.5), yaw=120),
        enemy('punk', 'Punk', (4.5, 0, 28), health=60),
        ducker('ninja', 'Ninja Ducker', (-3, 0, 38), delay_time=1.2, health=60),
        enemy('skeleton', 'Skeleton', (5, 0, 36), health=90),
        drone('Supply Drone', (0, 5, 30), speed=1.8),
        drone_ex('Patrol Drone', (3, 5.5, 28), [z1, z2], speed=1.8),
        inst('props/gas_tank', 'Gas Tank', (5.6, 0, 29.4)),
        explosive('props/explosive_barrel', 'Barrel', (-3.2, 0, 33.5), damageRadius=2.5),
    ], boxes=[b1, b2])


def desert_07():
    # The raid on the outpost: every trick at once, against the clock. Nothing stands in the
    # post's shadow (the wedge behind it, seen from the rifle).
    b1 = hp_box('Ammo West', (-2.5, 0, 12), 50)
    b2 = hp_box('Ammo East', (2.5, 0, 12), 50)
    post = castle('Signal Post', (3, 0, 24), 80, yaw=190)
    r1 = route('Route 1', (-4, 0, 31), scale=(0.4, 0.8, 0.4))
    r2 = route('Route 2', (3.2, 0, 33.4), yaw=180, scale=(0.4, 0.8, 0.4))
    loop = path('Patrol', [(-4, 0, 22), (-2, 0, 19), (1, 0, 21), (-2, 0, 25)])
    z1 = enemy('zombie_red', 'Zombie Red', (-3, 0, 33), attack=True, speed=0.5, health=60, attackDamage=1,
               attackDelay=1.0)
    z2 = enemy('zombie_green', 'Zombie Green', (-1, 0, 35), attack=True, speed=0.5, health=60, attackDamage=1,
               attackDelay=1.0)
    content = [b1, b2, post, r1, r2, obj('Patrol', children=loop), z1, z2]
    content += cliff('Mesa', -5, 37, 4.0, width=4.0)
    content += [
        climber('goblin', 'Goblin Climber', (-5.8, 0, 36.85), speed=0.3, health=60),
        climber('ninja', 'Ninja Climber', (-6.4, 0, 36.85), speed=0.3, delay=10.0, health=60),
        enemy('bandit_red', 'Bandit Red', (2.4, 0, 22.3), yaw=10, standAttack=True, health=60, attackDamage=1,
              attackDelay=1.5),
        enemy('bandit_black', 'Bandit Black', (3.7, 0, 22.4), yaw=10, standAttack=True, health=90, attackDamage=1,
              attackDelay=1.5),
        walker('skeleton', 'Skeleton Patrol', loop, speed=1.0, health=60),
        ducker('skeleton', 'Skeleton Ducker', (-1, 0, 30.5), delay_time=1.2, health=90),
        thrower('goblin', 'Goblin Thrower', ROOF_FAR, every=2.5, health=60),
        enemy('punk', 'Punk', (-2, 0, 29), health=90),
        parachutist('goblin', 'Goblin Chute', (0, 8, 26), delay=3.0, health=30, fall=-0.5),
        parachutist('skeleton', 'Skeleton Chute', (-4, 8.5, 28), delay=8.0, health=30, fall=-0.5),
        enemy('skeleton', 'Skeleton Late', (-1.5, 0, 27), delay=15.0, health=90),
        flyer('Young Dragon', (-4, 4.8, 31), [r1, r2], health=150, speed=0.1),
        vip('Outpost Chief', (-4.8, 0, 26.5), yaw=120),
        # Above the dragon's flight, so they never stand between the rifle and it.
        drone('Supply Drone', (0, 9, 30), speed=1.6),
        drone_ex('Patrol Drone', (2, 9.5, 26), [z1, z2], speed=1.6),
        explosive('props/explosive_barrel', 'Barrel', (-2.2, 0, 33.8), damageRadius=2.6),
        explosive('props/dynamite', 'Dynamite', (3.0, 0, 35.6), damageRadius=2.5),
        inst('props/gas_tank', 'Gas Tank', (5.5, 0, 31.5)),
    ]
    return stage('Desert_07', content, playTime=120.0, boxes=[b1, b2], castles=[post])


def desert_08():
    # The dragon of the mesas, with its skeleton court; the row hands over the heavy rifle.
    r1 = route('Route 1', (-5.4, 0.5, 34), scale=(0.6, 0.9, 0.6))
    r2 = route('Route 2', (5.4, 0.5, 37.6), yaw=180, scale=(0.6, 0.9, 0.6))
    content = [r1, r2]
    content += cliff('Mesa', 4, 40, 4.0, width=4.0)
    content += [
        flyer('Dragon', (-5.4, 5.9, 34), [r1, r2], health=640, speed=0.08),
        enemy('skeleton', 'Skeleton Guard 1', (-3, 0, 28), health=160),
        enemy('skeleton', 'Skeleton Guard 2', (3, 0, 29), health=160),
        ducker('skeleton', 'Skeleton Ducker', (0, 0, 34), delay_time=1.2, health=160),
        climber('skeleton', 'Skeleton Climber', (4, 0, 39.85), speed=0.15, delay=10.0, health=160),
        parachutist('goblin', 'Goblin Chute', (-3, 8, 30), delay=8.0, health=80),
        thrower('goblin', 'Goblin Thrower', ROOF_BACK, every=2.5, health=160),
    ]
    return stage('Desert_08', content, battlefield=(0, 3, 32))


STAGES = [desert_01, desert_02, desert_03, desert_04, desert_05, desert_06, desert_07, desert_08]


def scene():
    return sb.scene(cam_pos=CAM, sun_euler=(24, -35, 0), world=scenery(), stages=STAGES,
                    # A bleached, hot sky fading to a dusty orange at the horizon.
                    sky={'skyTopColor': [0.36, 0.55, 0.82, 1], 'skyHorizonColor': [0.98, 0.8, 0.56, 1]},
                    light={'color': [1, 0.84, 0.62, 1], 'intensity': 1.15, 'ambientColor': [0.56, 0.46, 0.38, 1]})


if __name__ == '__main__':
    write_materials()
    write_meshes()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'scenes', 'Desert.scene.json')
    with open(out, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
