#!/usr/bin/env python3
# Writes assets/scenes/City.scene.json and the City's own meshes (meshes/city/) and materials
# (materials/city/): python3 assets/scenes/City.gen.py. Edit the stages and the look here, not in
# the JSON. The stage rig, the presentation and the screens come from Sandbox.gen.py.
import importlib.util
import json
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

# The sniper's terrace: the player stands on a shop roof this high above the street.
ROOF = 2.5
CAM = (0, ROOF + 2.6, 1.0)

# --- materials ----------------------------------------------------------------------------------

MATERIALS = {
    # Buildings carry their colours in the mesh.
    'facade': {'shader': 'LitColor', 'color': '#FFFFFF'},
    'asphalt': {'shader': 'LitColor', 'color': '#3E4146'},
    'sidewalk': {'shader': 'LitColor', 'color': '#A7A39B'},
    'curb': {'shader': 'LitColor', 'color': '#C9C5BC'},
    'plaza': {'shader': 'LitColor', 'color': '#C8B89A'},
    'plaza_inlay': {'shader': 'LitColor', 'color': '#9C7F62'},
    'lane_paint': {'shader': 'LitColor', 'color': '#E8E4D8'},
    'lane_yellow': {'shader': 'LitColor', 'color': '#E0B23A'},
    'metal': {'shader': 'LitColor', 'color': '#2F353B'},
    'lamp_glow': {'shader': 'Unlit', 'color': '#FFE2A0'},
    'trunk': {'shader': 'LitColor', 'color': '#5C4331'},
    'leaves': {'shader': 'LitColor', 'color': '#4E7D3A'},
    'leaves_dark': {'shader': 'LitColor', 'color': '#3C6630'},
    'bench_wood': {'shader': 'LitColor', 'color': '#8A5A34'},
    'car_red': {'shader': 'LitColor', 'color': '#B3362C'},
    'car_blue': {'shader': 'LitColor', 'color': '#2F5C9A'},
    'car_taxi': {'shader': 'LitColor', 'color': '#E3B21F'},
    'car_glass': {'shader': 'LitColor', 'color': '#27323D'},
    'tyre': {'shader': 'LitColor', 'color': '#1C1C1E'},
    'fountain_stone': {'shader': 'LitColor', 'color': '#B5AFA4'},
    'water': {'shader': 'Transparent', 'color': [0.35, 0.62, 0.85, 0.75]},
    'hydrant': {'shader': 'LitColor', 'color': '#C23B22'},
    'kiosk': {'shader': 'LitColor', 'color': '#2E6B5E'},
    'billboard': {'shader': 'Unlit', 'color': '#F06A3A'},
    'planter': {'shader': 'LitColor', 'color': '#7E746A'},
    'terrace': {'shader': 'LitColor', 'color': '#8E8880'},
    'bottle': {'shader': 'LitColor', 'color': '#3F7A4C'},
}


def write_materials():
    sb.write_material_folder('city', MATERIALS)


def mat(name):
    if name not in MATERIALS:
        sys.exit(f'no city material {name}')
    return 'material:city/' + name


# --- building meshes ----------------------------------------------------------------------------

class MeshBuilder:
    def __init__(self):
        self.p, self.n, self.c, self.i = [], [], [], []

    def quad(self, corners, normal, color):
        base = len(self.p) // 3
        for v in corners:
            self.p += [round(x, 3) for x in v]
            self.n += list(normal)
            self.c += list(color)
        # Wound the way the primitives are: the cross product of the edges along the normal.
        a, b, c = corners[0], corners[1], corners[2]
        e1 = [b[k] - a[k] for k in range(3)]
        e2 = [c[k] - a[k] for k in range(3)]
        g = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        if sum(g[k] * normal[k] for k in range(3)) < 0:
            self.i += [base, base + 2, base + 1, base, base + 3, base + 2]
        else:
            self.i += [base, base + 1, base + 2, base, base + 2, base + 3]

    def box(self, lo, hi, color, faces='xXyYzZ'):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        if 'X' in faces:
            self.quad([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), color)
        if 'x' in faces:
            self.quad([(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)], (-1, 0, 0), color)
        if 'Y' in faces:
            self.quad([(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)], (0, 1, 0), color)
        if 'y' in faces:
            self.quad([(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)], (0, -1, 0), color)
        if 'Z' in faces:
            self.quad([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1), color)
        if 'z' in faces:
            self.quad([(x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (x1, y0, z0)], (0, 0, -1), color)

    def doc(self):
        return {'positions': self.p, 'normals': self.n, 'colors': self.c, 'indices': self.i}


def rgb(h, a=1.0):
    h = h.lstrip('#')
    return [round(int(h[k:k + 2], 16) / 255, 3) for k in (0, 2, 4)] + [a]


GLASS = rgb('#2C3A4A')
GLASS_LIT = rgb('#F2D68A')
FRAME = rgb('#E6E1D6')

# Each look: wall, trim (ground floor and cornice), window width, window height, bay spacing,
# storey height, awning colour or None.
LOOKS = {
    'brick': (rgb('#9E4B36'), rgb('#6E3325'), 1.0, 1.5, 2.2, 3.0, rgb('#2F6F5A')),
    'cream': (rgb('#D9C9A5'), rgb('#A8937A'), 1.2, 1.6, 2.4, 3.2, rgb('#B8452F')),
    'concrete': (rgb('#9A9DA2'), rgb('#6D7075'), 1.6, 1.8, 2.4, 3.4, None),
    'glass': (rgb('#5E7C93'), rgb('#3C4F60'), 2.0, 2.6, 2.2, 3.0, None),
    'ochre': (rgb('#C58B4A'), rgb('#8A5C30'), 0.9, 1.4, 2.0, 2.8, rgb('#34507A')),
}


def building_mesh(look, w, d, h, seed, plant=True):
    """A block w wide (x), d deep (z), h tall, origin at its foot's centre: windows on every side,
    a darker shop floor with an awning, a cornice, a parapet and a roof box."""
    wall, trim, ww, wh, bay, storey, awning = LOOKS[look]
    rnd = random.Random(seed)
    m = MeshBuilder()
    hx, hz = w / 2, d / 2
    m.box((-hx, 0, -hz), (hx, h, hz), wall, faces='xXYzZ')
    # Shop floor band and cornice, a hair proud of the wall.
    m.box((-hx - 0.05, 0, -hz - 0.05), (hx + 0.05, 0.6, hz + 0.05), trim, faces='xXzZ')
    m.box((-hx - 0.15, h - 0.5, -hz - 0.15), (hx + 0.15, h - 0.2, hz + 0.15), trim, faces='xXyYzZ')
    # Parapet round the roof.
    for lo, hi in (((-hx, h, -hz), (hx, h + 0.6, -hz + 0.25)), ((-hx, h, hz - 0.25), (hx, h + 0.6, hz)),
                   ((-hx, h, -hz), (-hx + 0.25, h + 0.6, hz)), ((hx - 0.25, h, -hz), (hx, h + 0.6, hz))):
        m.box(lo, hi, trim, faces='xXYzZ')
    # Roof plant: a lift housing and a vent box.
    rw, rd = min(3.0, w * 0.35), min(3.0, d * 0.35)
    ox, oz = rnd.uniform(-hx + rw, hx - rw) * 0.5, rnd.uniform(-hz + rd, hz - rd) * 0.5
    if plant:
        m.box((ox - rw / 2, h, oz - rd / 2), (ox + rw / 2, h + 1.8, oz + rd / 2), trim, faces='xXYzZ')
        m.box((-ox - 0.6, h, -oz - 0.5), (-ox + 0.6, h + 0.9, -oz + 0.5), rgb('#7C8288'), faces='xXYzZ')

    floors = max(1, int((h - 1.2) // storey))

    def facade(length, place, normal):
        # place(u, v, out) -> point on this face; u along it from its left, v up, out off the wall.
        bays = max(1, int(length // bay))
        step = length / bays
        for f in range(floors):
            y0 = 1.2 + f * storey + (storey - wh) * 0.5 if f > 0 else 1.0
            if f == 0:
                # Shop windows and a door under the awning.
                for b in range(bays):
                    u0 = b * step + step * 0.12
                    u1 = (b + 1) * step - step * 0.12
                    col = GLASS_LIT if rnd.random() < 0.35 else GLASS
                    m.quad([place(u0, 0.6, 0.02), place(u1, 0.6, 0.02), place(u1, 2.3, 0.02),
                            place(u0, 2.3, 0.02)], normal, col)
                if awning:
                    lo, hi = place(0.2, 2.5, 0.0), place(length - 0.2, 2.75, 0.9)
                    m.box([min(lo[k], hi[k]) for k in range(3)], [max(lo[k], hi[k]) for k in range(3)], awning)
                continue
            y1 = y0 + wh
            if y1 > h - 0.6:
                break
            for b in range(bays):
                uc = (b + 0.5) * step
                u0, u1 = uc - ww / 2, uc + ww / 2
                col = GLASS_LIT if rnd.random() < 0.22 else GLASS
                # A sill below, then the pane.
                m.quad([place(u0 - 0.1, y0 - 0.15, 0.04), place(u1 + 0.1, y0 - 0.15, 0.04),
                        place(u1 + 0.1, y0, 0.04), place(u0 - 0.1, y0, 0.04)], normal, FRAME)
                m.quad([place(u0, y0, 0.02), place(u1, y0, 0.02), place(u1, y1, 0.02), place(u0, y1, 0.02)],
                       normal, col)

    facade(w, lambda u, v, o: (-hx + u, v, hz + o), (0, 0, 1))
    facade(w, lambda u, v, o: (hx - u, v, -hz - o), (0, 0, -1))
    facade(d, lambda u, v, o: (hx + o, v, -hz + u), (1, 0, 0))
    facade(d, lambda u, v, o: (-hx - o, v, hz - u), (-1, 0, 0))
    return m.doc()


# name: look, width, depth, height
BUILDINGS = {
    'brick_a': ('brick', 10, 10, 13), 'brick_b': ('brick', 8, 12, 16),
    'cream_a': ('cream', 12, 10, 10), 'cream_b': ('cream', 9, 9, 19),
    'concrete_a': ('concrete', 12, 12, 22), 'concrete_b': ('concrete', 10, 14, 28),
    'glass_a': ('glass', 12, 12, 34), 'ochre_a': ('ochre', 8, 10, 9), 'ochre_b': ('ochre', 10, 8, 12),
    # The sniper's shop: its roof is the terrace.
    'terrace': ('cream', 16, 14, ROOF),
}


def write_meshes():
    folder = os.path.join(ROOT, 'meshes', 'city')
    os.makedirs(folder, exist_ok=True)
    for i, (name, (look, w, d, h)) in enumerate(sorted(BUILDINGS.items())):
        with open(os.path.join(folder, name + '.mesh.json'), 'w') as f:
            # The terrace roof is the player's floor and the finale's stage: nothing stands on it.
            json.dump(building_mesh(look, w, d, h, seed=i + 7, plant=name != 'terrace'), f, separators=(',', ':'))
            f.write('\n')


# --- stage pictures ---------------------------------------------------------------------------

# Image cell -> sky colour of its picture: the map shows the City getting darker towards the boss.
PICTURES = {'city_01': '#9FD0F0', 'city_02': '#B8C8EE', 'city_03': '#F3C98E', 'city_04': '#F0A77A',
            'city_05': '#D98C8C', 'city_06': '#A88BC4', 'city_07': '#6E6FA8', 'city_boss': '#3A2F5C'}


def picture_svg(sky, seed):
    rnd = random.Random(seed)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="320" height="180" viewBox="0 0 320 180">',
           f'  <rect width="320" height="180" rx="18" fill="{sky}"/>',
           '  <circle cx="262" cy="42" r="18" fill="#FFE9A8"/>']
    x = 8
    while x < 312:
        w, h = rnd.randint(26, 44), rnd.randint(50, 120)
        w = min(w, 312 - x)
        out.append(f'  <rect x="{x}" y="{150 - h}" width="{w}" height="{h}" fill="#37474F"/>')
        for wy in range(150 - h + 8, 142, 14):
            for wx in range(x + 5, x + w - 8, 10):
                if rnd.random() < 0.45:
                    out.append(f'  <rect x="{wx}" y="{wy}" width="5" height="7" fill="#FFD77A"/>')
        x += w + rnd.randint(2, 6)
    out += ['  <rect y="150" width="320" height="30" fill="#5F6368"/>',
            '  <rect x="20" y="163" width="280" height="3" fill="#E8E4D8"/>',
            '  <rect x="4" y="4" width="312" height="172" rx="16" fill="none" stroke="#ffffff" stroke-width="6"/>',
            '</svg>']
    return '\n'.join(out) + '\n'


def write_pictures():
    folder = os.path.join(ROOT, 'sprites', 'StageImage')
    for i, (name, sky) in enumerate(PICTURES.items()):
        with open(os.path.join(folder, name + '.svg'), 'w') as f:
            f.write(picture_svg(sky, seed=31 + i))


# --- the city around the stages -----------------------------------------------------------------

def solid(name, pos, size, material, euler=None, collide=True, shadow=False):
    comps = [{'type': 'MeshRenderer', 'mesh': 'mesh:cube', 'materials': [mat(material)], 'blobShadow': shadow}]
    if collide:
        comps.append({'type': 'BoxCollider', 'size': [1, 1, 1]})
    return obj(name, pos, euler=euler, scale=size, comps=comps)


def shape(name, mesh, pos, scale, material, euler=None):
    return obj(name, pos, euler=euler, scale=scale, comps=[
        {'type': 'MeshRenderer', 'mesh': 'mesh:' + mesh, 'materials': [mat(material)], 'blobShadow': False}])


def building(name, kind, pos, yaw=0):
    look, w, d, h = BUILDINGS[kind]
    # Walls stop bullets; the collider is the block itself.
    return obj(name, pos, euler=(0, yaw, 0), comps=[
        {'type': 'MeshRenderer', 'mesh': 'mesh:city/' + kind, 'materials': [mat('facade')], 'blobShadow': False},
        {'type': 'BoxCollider', 'center': [0, h / 2, 0], 'size': [w, h, d]}])


def lamp(name, pos, yaw=0):
    return obj(name, pos, euler=(0, yaw, 0), children=[
        shape('Pole', 'cylinder', (0, 2.0, 0), (0.14, 2.0, 0.14), 'metal'),
        shape('Arm', 'cube', (0, 3.95, 0.35), (0.08, 0.08, 0.8), 'metal'),
        shape('Light', 'sphere', (0, 3.85, 0.7), (0.32, 0.22, 0.32), 'lamp_glow')])


def tree(name, pos, s=1.0):
    return obj(name, pos, children=[
        shape('Trunk', 'cylinder', (0, 1.1 * s, 0), (0.22 * s, 1.1 * s, 0.22 * s), 'trunk'),
        shape('Crown', 'sphere', (0, 2.8 * s, 0), (1.9 * s, 1.7 * s, 1.9 * s), 'leaves'),
        shape('Crown Top', 'sphere', (0.3 * s, 3.5 * s, -0.2 * s), (1.2 * s, 1.1 * s, 1.2 * s), 'leaves_dark'),
        shape('Planter', 'cylinder', (0, 0.2, 0), (0.9 * s, 0.2, 0.9 * s), 'planter')])


def bench(name, pos, yaw=0):
    return obj(name, pos, euler=(0, yaw, 0), children=[
        shape('Seat', 'cube', (0, 0.45, 0), (1.6, 0.08, 0.45), 'bench_wood'),
        shape('Back', 'cube', (0, 0.8, -0.2), (1.6, 0.35, 0.06), 'bench_wood'),
        shape('Leg L', 'cube', (-0.7, 0.22, 0), (0.08, 0.45, 0.4), 'metal'),
        shape('Leg R', 'cube', (0.7, 0.22, 0), (0.08, 0.45, 0.4), 'metal')])


def car(name, pos, yaw, paint):
    # Parked cars stop bullets like walls.
    return obj(name, pos, euler=(0, yaw, 0), comps=[{'type': 'BoxCollider', 'center': [0, 0.7, 0],
                                                     'size': [1.8, 1.4, 4.2]}], children=[
        shape('Body', 'cube', (0, 0.55, 0), (1.8, 0.7, 4.2), paint),
        shape('Cabin', 'cube', (0, 1.15, -0.2), (1.6, 0.55, 2.2), 'car_glass'),
        shape('Roof', 'cube', (0, 1.45, -0.2), (1.62, 0.06, 2.0), paint),
        *[shape(f'Wheel {i}', 'cylinder', (x, 0.33, z), (0.66, 0.12, 0.66), 'tyre', euler=(0, 0, 90))
          for i, (x, z) in enumerate([(-0.9, 1.3), (0.9, 1.3), (-0.9, -1.3), (0.9, -1.3)])]])


def hydrant(name, pos):
    return obj(name, pos, children=[shape('Body', 'cylinder', (0, 0.35, 0), (0.25, 0.35, 0.25), 'hydrant'),
                                    shape('Cap', 'sphere', (0, 0.72, 0), (0.26, 0.2, 0.26), 'hydrant')])


def fountain(name, pos):
    # Off the walkers' lanes, which run straight to the crates.
    return obj(name, pos, children=[
        shape('Basin', 'cylinder', (0, 0.25, 0), (3.0, 0.25, 3.0), 'fountain_stone'),
        shape('Water', 'cylinder', (0, 0.45, 0), (2.7, 0.05, 2.7), 'water'),
        shape('Column', 'cylinder', (0, 0.9, 0), (0.5, 0.9, 0.5), 'fountain_stone'),
        shape('Bowl', 'cylinder', (0, 1.75, 0), (1.6, 0.1, 1.6), 'fountain_stone'),
        shape('Spout', 'sphere', (0, 2.0, 0), (0.5, 0.5, 0.5), 'water')])


def kiosk(name, pos, yaw=0):
    return obj(name, pos, euler=(0, yaw, 0), comps=[{'type': 'BoxCollider', 'center': [0, 1.2, 0],
                                                     'size': [2.0, 2.4, 1.6]}], children=[
        shape('Booth', 'cube', (0, 1.1, 0), (2.0, 2.2, 1.6), 'kiosk'),
        shape('Roof', 'cube', (0, 2.3, 0), (2.4, 0.15, 2.0), 'metal'),
        shape('Sign', 'cube', (0, 2.65, 0), (1.8, 0.5, 0.1), 'billboard')])


def city():
    """The streets, blocks and props every City stage shares, at the scene root."""
    parts = [
        # Street level: the avenue under the terrace, the plaza beyond, cross streets either side.
        solid('Ground', (0, -0.5, 30), (160, 1, 160), 'sidewalk'),
        solid('Avenue', (0, 0.005, 7.0), (120, 0.01, 7.0), 'asphalt', collide=False),
        solid('Back Street', (0, 0.005, 39.0), (120, 0.01, 7.0), 'asphalt', collide=False),
        solid('Left Street', (-16.5, 0.006, 23), (7.0, 0.01, 26), 'asphalt', collide=False),
        solid('Right Street', (16.5, 0.006, 23), (7.0, 0.01, 26), 'asphalt', collide=False),
        solid('Plaza', (0, 0.01, 23), (25, 0.02, 23), 'plaza', collide=False),
        solid('Plaza Ring', (0, 0.015, 26), (11, 0.02, 11), 'plaza_inlay', collide=False, euler=(0, 45, 0)),
        solid('Curb Near', (0, 0.08, 10.6), (120, 0.16, 0.3), 'curb', collide=False),
        solid('Curb Far', (0, 0.08, 35.4), (120, 0.16, 0.3), 'curb', collide=False),
        # The sniper's block and its terrace rail.
        building('Terrace Shop', 'terrace', (0, 0, -4.5)),
        solid('Terrace Floor', (0, ROOF + 0.02, -4.5), (15.6, 0.04, 13.6), 'terrace', collide=False),
        solid('Rail', (0, ROOF + 0.5, 2.35), (16, 0.08, 0.08), 'metal', collide=False),
        *[solid(f'Rail Post {i}', (x, ROOF + 0.25, 2.35), (0.08, 0.5, 0.08), 'metal', collide=False)
          for i, x in enumerate(range(-7, 8, 2))],
    ]
    for i in range(-50, 51, 6):
        parts.append(solid(f'Lane {i}', (i, 0.012, 7.0), (3.0, 0.01, 0.18), 'lane_paint', collide=False))
        parts.append(solid(f'Back Lane {i}', (i, 0.012, 39.0), (3.0, 0.01, 0.18), 'lane_yellow', collide=False))
    for i, x in enumerate([-2.4, -1.2, 0, 1.2, 2.4]):
        parts.append(solid(f'Crossing {i}', (x, 0.012, 7.0), (0.6, 0.01, 5.0), 'lane_paint', collide=False))
    blocks = [
        # Beside the terrace, along the avenue.
        ('Block West 1', 'brick_a', (-14, 0, -6)), ('Block West 2', 'cream_b', (-25, 0, -5)),
        ('Block East 1', 'ochre_b', (14, 0, -6)), ('Block East 2', 'concrete_a', (25, 0, -6)),
        # Either side of the plaza.
        ('Block Left 1', 'cream_a', (-26, 0, 15)), ('Block Left 2', 'brick_b', (-25, 0, 28)),
        ('Corner Left', 'ochre_a', (-11.5, 0, 14.5)),
        ('Block Right 1', 'concrete_b', (26, 0, 16)), ('Block Right 2', 'ochre_b', (25, 0, 29)),
        ('Corner Right', 'brick_a', (11.8, 0, 31.5)),
        # The skyline behind.
        ('Tower 1', 'glass_a', (-18, 0, 50)), ('Tower 2', 'concrete_b', (-5, 0, 51)),
        ('Tower 3', 'cream_b', (6, 0, 49)), ('Tower 4', 'glass_a', (19, 0, 52)),
        ('Tower 5', 'brick_b', (31, 0, 48)), ('Tower 6', 'concrete_a', (-31, 0, 49)),
        ('Far 1', 'glass_a', (-10, 0, 70)), ('Far 2', 'concrete_b', (12, 0, 72)),
        ('Far 3', 'glass_a', (30, 0, 68)), ('Far 4', 'concrete_a', (-30, 0, 71)),
    ]
    parts += [building(n, k, p) for n, k, p in blocks]
    parts += [lamp(f'Lamp {i}', (x, 0, z), yaw) for i, (x, z, yaw) in enumerate(
        [(-9, 11.2, 0), (-3.5, 11.2, 0), (3.5, 11.2, 0), (9, 11.2, 0), (-11.8, 22, 90), (11.8, 22, -90),
         (-8, 34.8, 180), (8, 34.8, 180)])]
    parts += [tree(f'Tree {i}', (x, 0, z), s) for i, (x, z, s) in enumerate(
        [(-10, 18, 1.0), (10, 18, 1.1), (-11, 28.5, 0.9), (9.5, 27, 1.0), (-6, 34, 0.8), (6, 34.2, 0.85)])]
    parts += [bench(f'Bench {i}', (x, 0, z), yaw) for i, (x, z, yaw) in enumerate(
        [(-7.5, 14, 180), (7.5, 14, 180), (-7.5, 20.6, 0), (8.5, 23, -90), (0, 32.5, 0)])]
    parts += [car('Car Red', (-7.5, 0, 5.2), 90, 'car_red'), car('Taxi', (9.5, 0, 8.6), -90, 'car_taxi'),
              car('Car Blue', (-16.0, 0, 30), 0, 'car_blue'), car('Parked Taxi', (22, 0, 39.8), 90, 'car_taxi'),
              car('Van', (-14, 0, 40), -90, 'car_blue')]
    parts += [hydrant('Hydrant 1', (-5.2, 0, 11.3)), hydrant('Hydrant 2', (12.2, 0, 12))]
    parts += [fountain('Fountain', (-7.5, 0, 25)), kiosk('Kiosk', (-7.5, 0, 31), 20)]
    return obj('City', children=parts)


# --- the stage rig ------------------------------------------------------------------------------

def stage(name, content, playTime=-1.0, boxes=(), castles=(), battlefield=(0, 0.8, 19)):
    return sb.stage(name, content, playTime, boxes, castles, cam=CAM, floor=ROOF, battlefield=battlefield)


def billboard_wall(name, pos, height=3.0, width=5.0):
    # A hoarding the climbers scale, its poster towards the player; it stops bullets.
    return obj(name, (pos[0], pos[1] + height / 2, pos[2]), comps=[{'type': 'BoxCollider', 'size': [width, height, 0.6]}],
               children=[shape('Boards', 'cube', (0, 0, 0), (width, height, 0.6), 'kiosk'),
                         shape('Poster', 'cube', (0, 0.1, -0.31), (width * 0.85, height * 0.6, 0.02), 'billboard'),
                         shape('Frame', 'cube', (0, height / 2 + 0.06, 0), (width + 0.1, 0.12, 0.7), 'metal')])


def climber(look, name, pos, speed=0.5, delay=None, health=30):
    # At the wall's foot, its back to the wall.
    return enemy(look, name, pos, yaw=180, speed=speed, delay=delay, health=health,
                 extra={'climbing': False, 'climbingStandAttack': False}, comps={'TaskType001': {}})


def chute_enemy(look, name, pos, delay, health=30):
    chute = inst('props/parachute', 'Parachute', (0, 0, 0))
    return enemy(look, name, pos, delay=delay, health=health, children=[chute], comps={'TaskType004': {
        'speed': 0.5, 'gravity': -1.0, 'verticalAngle': 6, 'verticalSpeed': 2, 'horizontalAngle': 8,
        'horizontalSpeed': 1.2, 'parachute': ref(chute)}})


def near(p):
    return (p[0], p[1], p[2] + 0.6)


def walker(look, name, points, health=60, speed=0.8, loop=True):
    pts = [waypoint(f'{name} Point {i}', p) for i, p in enumerate(points)]
    # A walker standing exactly on its next waypoint never sets off: start a step short of it.
    e = enemy(look, name, near(points[0]), health=health, speed=speed, comps={'MovePath': {
        't': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'loop': loop}})
    return e, obj(name + ' Path', children=pts)


def stroller(look, name, points, animation, health=60, speed=0.7):
    # Walks its path once and plays `animation` at the end of it.
    pts = [waypoint(f'{name} Point {i}', p) for i, p in enumerate(points)]
    e = enemy(look, name, near(points[0]), health=health, speed=speed, comps={'MovePathAnimation': {
        't': [ref(p) for p in pts], 'stopDistance': 0.3, 'rotationSpeed': 360, 'animationName': animation}})
    return e, obj(name + ' Path', children=pts)


PHYSICS_CARGO = sb.PHYSICS_CARGO


# --- the stages ---------------------------------------------------------------------------------
# Hit points are set for the starting rifle: 30 a body shot, 60 a head shot. Crates and castles keep
# to tens of hit points: what is left of them at the end is paid out as coins.

def city_01():
    # Three slow zombies cross the plaza towards a crate.
    box = hp_box('HP Box', (0, 0, 12.5), 20)
    return stage('City_01', [
        box,
        enemy('zombie_green', 'Zombie 1', (-1.8, 0, 22), attack=True, speed=0.35, health=30),
        enemy('zombie_green', 'Zombie 2', (1.5, 0, 25), attack=True, speed=0.35, health=30),
        enemy('zombie_green', 'Zombie 3', (2.4, 0, 29), attack=True, speed=0.35, health=30),
    ], boxes=[box])


def city_02():
    # Bandits loiter by a barrel; the VIP waits in the plaza. A generous clock.
    return stage('City_02', [
        enemy('bandit_red', 'Bandit Red 1', (1.8, 0, 21), health=30),
        enemy('bandit_red', 'Bandit Red 2', (2.9, 0, 22.5), health=30),
        enemy('bandit_black', 'Bandit Black', (-1.5, 0, 27), health=60),
        explosive('props/explosive_barrel', 'Barrel', (2.4, 0, 21.9), damageRadius=2.5),
        vip('VIP', (-2.6, 0, 19), yaw=160),
    ], playTime=90.0)


def city_03():
    # Punks patrol round the fountain, a skeleton ducks behind the kiosk line, another strolls in.
    p1, path1 = walker('punk', 'Punk Patrol', [(-2.5, 0, 20), (2.5, 0, 20), (3, 0, 30), (-3, 0, 30)], speed=0.8)
    p2, path2 = walker('punk', 'Punk Loop', [(2, 0, 31), (-2, 0, 31), (-2.5, 0, 22), (2.5, 0, 22)], speed=0.6)
    s2, path3 = stroller('skeleton', 'Skeleton Stroller', [(3.5, 0, 33), (2.0, 0, 27), (1.0, 0, 22)], 'Attack')
    return stage('City_03', [
        p1, path1, p2, path2, s2, path3,
        enemy('skeleton', 'Skeleton Ducker', (-1.5, 0, 24), health=60, comps={'TaskType003': {'delayTime': 1.2}}),
    ], playTime=75.0)


def city_04():
    # Ninjas scale a hoarding in the plaza: one at the top loses the stage.
    return stage('City_04', [
        billboard_wall('Hoarding', (0, 0, 24.3)),
        goal('Goal', (0, 3.4, 23.4)),
        climber('ninja', 'Ninja 1', (-1.4, 0, 23.85), speed=0.35),
        climber('ninja', 'Ninja 2', (1.3, 0, 23.85), speed=0.35, delay=3.0),
        climber('ninja', 'Ninja 3', (0.1, 0, 23.85), speed=0.4, delay=7.0),
        enemy('punk', 'Punk Lookout', (3.0, 0, 27.5), health=60),
    ])


def city_05():
    # Drones over the walkers, goblins parachuting in, two crates to hold.
    b1 = hp_box('HP Box 1', (-1.4, 0, 12.5), 30)
    b2 = hp_box('HP Box 2', (1.4, 0, 12.5), 30)
    z1 = enemy('zombie_red', 'Zombie Red', (-2.5, 0, 26), attack=True, speed=0.45, health=60, attackDamage=1)
    g1 = enemy('goblin', 'Goblin', (2.5, 0, 28), attack=True, speed=0.5, health=60, attackDamage=1)
    z2 = enemy('zombie_green', 'Zombie Green', (0.5, 0, 31), attack=True, speed=0.4, health=60, attackDamage=1)
    z3 = enemy('zombie_green', 'Zombie From The Corner', (-7.0, 0, 24), attack=True, speed=0.45, health=60,
               attackDamage=1)
    return stage('City_05', [
        b1, b2, z1, g1, z2, z3,
        chute_enemy('goblin', 'Goblin Parachutist 1', (-2, 7.5, 22), delay=2.0),
        chute_enemy('goblin', 'Goblin Parachutist 2', (2.0, 7.5, 24), delay=6.0),
        inst('props/drone', 'Drone', (0, 5, 24), root_comps={'Drone': {
            'speed': 1.5, 'rotationSpeed': 270, 'offset': [0, 3.0, 0]}}, child_comps=PHYSICS_CARGO),
        inst('props/drone_ex', 'DroneEx', (2, 5.5, 26), root_comps={'DroneEx': {
            'speed': 1.5, 'rotationSpeed': 270, 'offset': [0, 3.0, 0], 'targets': [ref(z1), ref(g1)]}}),
    ], boxes=[b1, b2])


def city_06():
    # A gatehouse in the plaza under attack; a thrower on the far side; gas tanks by the attackers.
    c = inst('props/castle_target', 'Gatehouse', (0, 0, 21), euler=(0, 180, 0),
             root_comps={'CastleHitObject': {'health': 40}})
    return stage('City_06', [
        c,
        enemy('ninja', 'Ninja', (-0.7, 0, 19.9), yaw=0, standAttack=True, health=60, attackDamage=1, attackDelay=1.0),
        enemy('bandit_black', 'Bandit Black', (0.8, 0, 19.8), yaw=0, standAttack=True, health=60, attackDamage=1,
              attackDelay=1.0),
        enemy('punk', 'Punk', (2.0, 0, 24.5), attack=True, speed=0.5, health=60),
        enemy('bandit_red', 'Bandit Thrower', (-2.5, 0, 30), health=60, comps={
            'TaskType002': {'throwDelayTime': 3.0, 'throwPrefab': 'prefab:props/city_bottle'}}),
        inst('props/gas_tank', 'Gas Tank 1', (-2.2, 0, 23.5)),
        inst('props/gas_tank', 'Gas Tank 2', (2.8, 0, 25.5)),
    ], castles=[c], playTime=80.0)


def city_07():
    # Rush hour: walkers at the crates, a climber, a thrower, parachutists, a drone, a dynamite
    # chain and the VIP to keep alive.
    b1 = hp_box('HP Box 1', (-2.0, 0, 12.5), 60)
    b2 = hp_box('HP Box 2', (2.0, 0, 12.5), 60)
    zr = enemy('zombie_red', 'Zombie Red', (-2.5, 0, 27), attack=True, speed=0.55, health=60, attackDamage=2)
    bb = enemy('bandit_black', 'Bandit Black', (3.0, 0, 29), attack=True, speed=0.5, health=90, attackDamage=2)
    sk = enemy('skeleton', 'Skeleton', (1.0, 0, 31), attack=True, speed=0.45, health=60, attackDamage=2)
    gw, gpath = walker('goblin', 'Goblin Walker', [(-2.5, 0, 18), (0, 0, 16.5), (2.5, 0, 18), (0, 0, 21)], speed=1.0)
    zl = enemy('zombie_green', 'Zombie Left Street', (-8.0, 0, 27), attack=True, speed=0.6, health=60, attackDamage=2)
    pr = enemy('punk', 'Punk Right Street', (7.5, 0, 25), attack=True, speed=0.6, health=60, attackDamage=2)
    return stage('City_07', [
        b1, b2, zr, bb, sk, gw, gpath, zl, pr,
        billboard_wall('Hoarding', (-3.5, 0, 33.3), height=3.0, width=4.0),
        goal('Goal', (-3.5, 3.4, 32.4)),
        climber('ninja', 'Ninja Climber', (-3.5, 0, 32.85), speed=0.3, delay=4.0),
        enemy('bandit_red', 'Bandit Thrower', (3.6, 0, 33), health=60, comps={
            'TaskType002': {'throwDelayTime': 3.5, 'throwPrefab': 'prefab:props/city_bottle'}}),
        enemy('punk', 'Punk Ducker', (-1.0, 0, 30), health=60, comps={'TaskType003': {'delayTime': 1.5}}),
        chute_enemy('goblin', 'Goblin Parachutist', (1.5, 7.5, 23), delay=5.0, health=60),
        inst('props/drone_bomb', 'Drone', (0, 5, 26), root_comps={'Drone': {
            'speed': 1.2, 'rotationSpeed': 270, 'offset': [0, 3.0, 0]}}),
        explosive('props/dynamite', 'Dynamite', (3.0, 0, 30.0)),
        explosive('props/explosive_barrel', 'Barrel', (3.9, 0, 31.6), damageRadius=2.5),
        inst('props/gas_tank', 'Gas Tank', (-4.2, 0, 26)),
        vip('VIP', (-2.4, 0, 15.5), yaw=150),
    ], boxes=[b1, b2], playTime=120.0)


def city_08():
    # The dragon circles the plaza; its escort walks on the crates.
    box = hp_box('HP Box', (0, 0, 12.5), 80)
    r1 = inst('props/flight_route', 'Route 1', (-4.0, 1.5, 26), scale=(0.6, 0.8, 0.6))
    r2 = inst('props/flight_route', 'Route 2', (4.0, 1.5, 28), euler=(0, 180, 0), scale=(0.6, 0.8, 0.6))
    dragon = enemy('dragon', 'Dragon', (-4.0, 6.3, 26), kind='FlyEnemy', health=300, point=500,
                   extra={'routes': [ref(r1), ref(r2)]})
    return stage('City_08', [
        box, r1, r2, dragon,
        enemy('skeleton', 'Skeleton 1', (-2.0, 0, 30), attack=True, speed=0.4, health=60, attackDamage=2),
        enemy('goblin', 'Goblin 1', (2.2, 0, 31), attack=True, speed=0.45, health=60, attackDamage=2),
        enemy('zombie_red', 'Zombie Red', (0.0, 0, 33), attack=True, speed=0.4, health=90, attackDamage=2),
        enemy('bandit_black', 'Bandit Left', (-6.5, 0, 28), attack=True, speed=0.5, health=90, attackDamage=2),
        enemy('ninja', 'Ninja Right', (6.5, 0, 30), attack=True, speed=0.55, health=60, attackDamage=2),
    ], boxes=[box], battlefield=(0, 2.5, 22))


STAGES = [city_01, city_02, city_03, city_04, city_05, city_06, city_07, city_08]


def scene():
    return sb.scene(cam_pos=CAM, sun_pos=(0, 20, 0), sun_euler=(32, -35, 0), world=city(), stages=STAGES,
                    # Late afternoon haze over the rooftops.
                    sky={'skyTopColor': [0.27, 0.4, 0.66, 1], 'skyHorizonColor': [0.98, 0.78, 0.58, 1]},
                    light={'color': [1, 0.88, 0.72, 1], 'intensity': 1.05, 'ambientColor': [0.4, 0.42, 0.52, 1],
                           'fog': True, 'fogColor': [0.9, 0.78, 0.66, 1], 'fogStart': 40, 'fogEnd': 140})


if __name__ == '__main__':
    write_materials()
    write_meshes()
    write_pictures()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'City.scene.json')
    with open(out, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
