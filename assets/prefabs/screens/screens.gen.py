#!/usr/bin/env python3
# Writes the screens' content (python3 assets/prefabs/screens/screens.gen.py): the result,
# inventory, stage-map and scene-syncer templates, the Loading scene, the transition's animator
# and the screens' art (stage pictures, wanted posters, unlock pictures, markers) as SVG.
import json, math, os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..')
_next = [100]


def nid():
    _next[0] += 1
    return _next[0]


def write(rel, doc):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        if isinstance(doc, str):
            f.write(doc)
        else:
            json.dump(doc, f, indent=1)
            f.write('\n')


# --- art ---------------------------------------------------------------------------------------

def svg(w, h, body, slice_=None):
    s = f' data-slice="{slice_}"' if slice_ else ''
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}"{s}>\n{body}\n</svg>\n'


SCENERY = {
    'sandbox': ('#7fb0e0', '#c9b27a', '#8d6e63'), 'city_01': ('#90caf9', '#9e9e9e', '#546e7a'),
    'city_02': ('#b39ddb', '#8d8d8d', '#455a64'), 'city_03': ('#ffcc80', '#a1887f', '#5d4037'),
    'city_boss': ('#ef9a9a', '#757575', '#212121'), 'harbor_01': ('#80deea', '#4fc3f7', '#37474f'),
    'harbor_02': ('#80cbc4', '#29b6f6', '#263238'), 'harbor_03': ('#b2ebf2', '#039be5', '#455a64'),
    'desert_01': ('#ffe082', '#ffca28', '#bf8f00'), 'desert_02': ('#ffcc80', '#ffb74d', '#a1662f'),
    'desert_03': ('#ffab91', '#ff8a65', '#8d4a2f'), 'roulette': ('#f48fb1', '#ce93d8', '#6a1b9a'),
}


def stage_image(sky, ground, dark):
    return svg(320, 180, f'''  <rect width="320" height="180" rx="18" fill="{sky}"/>
  <polygon points="0,120 60,70 120,110 190,60 260,105 320,80 320,180 0,180" fill="{dark}" fill-opacity="0.55"/>
  <rect y="130" width="320" height="50" fill="{ground}"/>
  <circle cx="262" cy="40" r="20" fill="#fff59d"/>
  <rect x="4" y="4" width="312" height="172" rx="16" fill="none" stroke="#ffffff" stroke-width="6"/>''')


FACES = {'zombie': '#8bc34a', 'bandit': '#d84315', 'skeleton': '#eceff1', 'goblin': '#7cb342',
         'punk': '#ec407a', 'ninja': '#37474f', 'dragon': '#c62828'}


def wanted(face):
    return svg(240, 300, f'''  <rect x="6" y="6" width="228" height="288" rx="8" fill="#f3e0b5" stroke="#6d4c41" stroke-width="8"/>
  <rect x="40" y="22" width="160" height="40" rx="6" fill="#6d4c41"/>
  <rect x="56" y="34" width="128" height="16" rx="4" fill="#f3e0b5"/>
  <circle cx="120" cy="150" r="62" fill="{face}" stroke="#4e342e" stroke-width="6"/>
  <circle cx="98" cy="138" r="10" fill="#212121"/><circle cx="142" cy="138" r="10" fill="#212121"/>
  <rect x="92" y="172" width="56" height="10" rx="5" fill="#212121"/>
  <rect x="44" y="236" width="152" height="16" rx="6" fill="#8d6e63"/>
  <rect x="64" y="262" width="112" height="12" rx="6" fill="#a1887f"/>''')


def unlock_picture(kind, color):
    if kind == 'Weapon':
        shape = f'''<rect x="24" y="92" width="150" height="22" rx="8" fill="{color}"/>
  <rect x="96" y="76" width="44" height="18" rx="6" fill="{color}"/>
  <polygon points="60,112 84,112 74,150 52,150" fill="{color}"/>'''
    elif kind == 'Skin':
        shape = f'''<circle cx="96" cy="58" r="26" fill="#ffcc80"/>
  <rect x="58" y="88" width="76" height="78" rx="18" fill="{color}"/>'''
    else:
        shape = f'''<circle cx="96" cy="50" r="22" fill="#ffcc80"/>
  <polygon points="96,76 150,60 156,72 110,96 132,160 116,166 96,112 76,166 60,160 82,96 36,72 42,60" fill="{color}"/>'''
    return svg(192, 192, f'''  <rect x="6" y="6" width="180" height="180" rx="28" fill="#263238" stroke="#ffd54f" stroke-width="8"/>
  {shape}''')


MARKS = {
    'circle': svg(96, 96, '  <circle cx="48" cy="48" r="42" fill="#ffffff"/>'),
    'check': svg(96, 96, '  <polyline points="20,50 40,70 78,28" fill="none" stroke="#2e7d32" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>'),
    'boss': svg(96, 96, '''  <circle cx="48" cy="42" r="30" fill="#eceff1" stroke="#212121" stroke-width="4"/>
  <circle cx="37" cy="40" r="8" fill="#212121"/><circle cx="59" cy="40" r="8" fill="#212121"/>
  <rect x="34" y="66" width="28" height="16" rx="4" fill="#eceff1" stroke="#212121" stroke-width="4"/>'''),
    'roulette': svg(96, 96, '''  <circle cx="48" cy="48" r="40" fill="#ffd54f" stroke="#6a1b9a" stroke-width="6"/>
  <path d="M48 48 L48 8 A40 40 0 0 1 88 48 Z" fill="#ab47bc"/><path d="M48 48 L48 88 A40 40 0 0 1 8 48 Z" fill="#ab47bc"/>'''),
    'rifle': svg(96, 96, '''  <rect x="8" y="44" width="80" height="12" rx="4" fill="#37474f"/>
  <rect x="46" y="34" width="22" height="10" rx="3" fill="#37474f"/><polygon points="26,54 38,54 32,76 20,76" fill="#37474f"/>'''),
    'lock': svg(96, 96, '''  <path d="M28 44 V32 A20 20 0 0 1 68 32 V44" fill="none" stroke="#eceff1" stroke-width="10"/>
  <rect x="18" y="42" width="60" height="46" rx="10" fill="#ffb300" stroke="#5d4037" stroke-width="4"/>'''),
    'button': svg(96, 96, '  <rect x="4" y="4" width="88" height="88" rx="30" fill="#ffffff"/>', '36 36 36 36'),
    'frame': svg(96, 96, '  <rect x="6" y="6" width="84" height="84" rx="20" fill="none" stroke="#ffffff" stroke-width="10"/>', '30 30 30 30'),
    'poster_none': svg(240, 300, '''  <rect x="6" y="6" width="228" height="288" rx="20" fill="#4a148c" stroke="#ffd54f" stroke-width="8"/>
  <polygon points="120,60 140,120 204,120 152,158 172,220 120,182 68,220 88,158 36,120 100,120" fill="#ffd54f"/>'''),
    'arrow': svg(96, 96, '  <polygon points="48,92 16,20 80,20" fill="#e53935" stroke="#ffffff" stroke-width="6"/>'),
    'wheel': svg(512, 512, '\n'.join(
        f'  <path d="M256 256 L{256 + 250 * __import__("math").cos(__import__("math").radians(a)):.1f} '
        f'{256 + 250 * __import__("math").sin(__import__("math").radians(a)):.1f} A250 250 0 0 1 '
        f'{256 + 250 * __import__("math").cos(__import__("math").radians(a + 45)):.1f} '
        f'{256 + 250 * __import__("math").sin(__import__("math").radians(a + 45)):.1f} Z" fill="{c}"/>'
        for a, c in zip(range(0, 360, 45), ['#ef5350', '#ffca28', '#66bb6a', '#42a5f5'] * 2))
        + '\n  <circle cx="256" cy="256" r="250" fill="none" stroke="#ffffff" stroke-width="10"/>'
        + '\n  <circle cx="256" cy="256" r="36" fill="#ffffff"/>'),
}


PORTRAITS = {'zombie_green': ('#8bc34a', '#33691e'), 'zombie_red': ('#e57373', '#b71c1c'),
             'bandit_red': ('#ffcc80', '#d84315'), 'bandit_black': ('#ffcc80', '#263238'),
             'skeleton': ('#eceff1', '#90a4ae'), 'goblin': ('#9ccc65', '#5d4037'), 'punk': ('#ffcc80', '#ec407a'),
             'ninja': ('#ffcc80', '#212121'), 'dragon': ('#c62828', '#ffb300')}


def portrait(face, accent):
    # A head in a round frame: the face colour, the kind's accent as hair, mask or horns.
    return svg(128, 128, f'''  <circle cx="64" cy="64" r="60" fill="#263238" stroke="#ffffff" stroke-width="6"/>
  <circle cx="64" cy="70" r="36" fill="{face}"/>
  <path d="M28 62 A36 36 0 0 1 100 62 L100 52 A36 30 0 0 0 28 52 Z" fill="{accent}"/>
  <circle cx="51" cy="72" r="6" fill="#212121"/><circle cx="77" cy="72" r="6" fill="#212121"/>
  <rect x="50" y="88" width="28" height="6" rx="3" fill="#212121"/>''')


def art():
    for kind, (face, accent) in PORTRAITS.items():
        write(f'assets/sprites/portraits/{kind}.svg', portrait(face, accent))
    for name, colours in SCENERY.items():
        # A battlefield may draw its own picture: only a missing one is written.
        if not os.path.exists(os.path.join(ROOT, f'assets/sprites/StageImage/{name}.svg')):
            write(f'assets/sprites/StageImage/{name}.svg', stage_image(*colours))
    for face, colour in FACES.items():
        write(f'assets/sprites/WantedImage/wanted_{face}.svg', wanted(colour))
    unlocks = {'hip_hop': ('Dance', '#ab47bc'), 'robot': ('Dance', '#78909c'), 'salsa': ('Dance', '#ef5350'),
               'breakdance': ('Dance', '#ffa726'), 'victory': ('Dance', '#ffd54f'),
               'desert_camo': ('Skin', '#d7b98e'), 'swat_black': ('Skin', '#263238'),
               'jungle_camo': ('Skin', '#558b2f'), 'arctic': ('Skin', '#e3f2fd'), 'red_agent': ('Skin', '#c62828')}
    for name, (kind, colour) in unlocks.items():
        write(f'assets/sprites/unlock/{name}.svg', unlock_picture(kind, colour))
    for name, body in MARKS.items():
        write(f'assets/sprites/screens/{name}.svg', body)


# --- UI nodes ----------------------------------------------------------------------------------

STRETCH = dict(amin=(0, 0), amax=(1, 1), size=(0, 0))


def rt(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=None):
    r = {'type': 'RectTransform', 'anchorMin': list(amin), 'anchorMax': list(amax or amin),
         'anchoredPosition': list(pos), 'sizeDelta': list(size)}
    if pivot:
        r['pivot'] = list(pivot)
    return r


def node(name, rect, comps=(), children=(), active=None, oid=None, tag=None):
    o = {'id': oid or nid(), 'name': name, 'components': [rect] + list(comps)}
    if active is not None:
        o['active'] = active
    if tag:
        o['tag'] = tag
    if children:
        o['children'] = list(children)
    return o


def image(sprite=None, color=(1, 1, 1, 1), raycast=False, **extra):
    c = {'type': 'Image', 'color': list(color), 'raycastTarget': raycast}
    if sprite:
        c['sprite'] = 'sprite:' + sprite
    if sprite in ('screens/button', 'screens/frame', 'ui/panel'):
        c['imageType'] = 'Sliced'
    c.update(extra)
    return c


def text(s, size=56, color=(1, 1, 1, 1), align='MiddleCenter', outline=True):
    c = {'type': 'Text', 'text': s, 'fontSize': size, 'alignment': align, 'color': list(color), 'raycastTarget': False}
    if outline:
        c.update({'effect': 'Outline', 'effectColor': [0, 0, 0, 0.6], 'effectDistance': [3, -3]})
    return c


def label(name, s, pos=(0, 0), size=(600, 90), font=56, color=(1, 1, 1, 1), align='MiddleCenter', oid=None, amin=(0.5, 0.5)):
    return node(name, rt(amin, pos=pos, size=size), [text(s, font, color, align)], oid=oid)


def button(name, caption, pos, size, color, target, method, argument=None, oid=None, active=None, children=()):
    oid = oid or nid()
    call = {'target': {'ref': target}, 'method': method}
    if argument is not None:
        call['argument'] = argument
    return node(name, rt(pos=pos, size=size), [image('screens/button', color, raycast=True),
                                                 {'type': 'Button', 'targetGraphic': {'ref': oid}, 'onClick': [call]}],
                [label('Text', caption, size=(size[0] - 20, size[1] - 10), font=int(size[1] * 0.45))] + list(children),
                oid=oid, active=active)


# --- stage map ---------------------------------------------------------------------------------

def stage_step():
    root = nid()
    fills, markers = [], []
    for i in range(6):
        ids = {k: nid() for k in ('fill', 'back', 'check', 'boss', 'current', 'roulette', 'rifle')}
        x = -375 + i * 150
        m = node(f'Marker{i}', rt(pos=(x, -70), size=(110, 110)), [{
            'type': 'StageStepFill', 'checkT': {'ref': ids['check']}, 'bossT': {'ref': ids['boss']},
            'currentT': {'ref': ids['current']}, 'rouletteT': {'ref': ids['roulette']}, 'rifleT': {'ref': ids['rifle']},
            'backT': {'ref': ids['back'], 'component': 'Image'}}], [
            node('Back', rt(**STRETCH), [image('screens/circle', (0.85, 0.87, 0.9, 1))], oid=ids['back']),
            node('Current', rt(**STRETCH), [image('screens/frame', (1, 0.84, 0.3, 1))], oid=ids['current'], active=False),
            node('Boss', rt(pos=(0, 0), size=(80, 80)), [image('screens/boss')], oid=ids['boss'], active=False),
            node('Roulette', rt(pos=(0, 0), size=(80, 80)), [image('screens/roulette')], oid=ids['roulette'], active=False),
            node('Rifle', rt(pos=(0, -48), size=(70, 70)), [image('screens/rifle')], oid=ids['rifle'], active=False),
            node('Check', rt(pos=(0, 0), size=(84, 84)), [image('screens/check')], oid=ids['check'], active=False),
        ], oid=ids['fill'])
        markers.append(m)
        fills.append({'ref': ids['fill'], 'component': 'StageStepFill'})
    img, txt = nid(), nid()
    return {'objects': [node('StageStep', rt(size=(960, 330)), [{
        'type': 'StageStep', 'stageImage': {'ref': img, 'component': 'Image'},
        'stageText': {'ref': txt, 'component': 'Text'}, 'levelObjs': fills}], [
        node('Band', rt(pos=(0, -70), size=(940, 16)), [image(None, (1, 1, 1, 0.6))]),
        node('StageImage', rt(pos=(-330, 90), size=(240, 135)), [image(None)], oid=img),
        node('StageText', rt(pos=(110, 90), size=(600, 110)), [text('STAGE 1', 80, (1, 0.9, 0.4, 1), 'MiddleLeft')], oid=txt),
    ] + markers, oid=root)]}


# --- result screen -----------------------------------------------------------------------------

def reward_row(name, caption, y, value_id, oid):
    return node(name, rt(pos=(0, y), size=(860, 115)), [image('ui/panel', (1, 1, 1, 1))], [
        label('Label', caption, pos=(-200, 0), size=(420, 100), font=54, align='MiddleLeft'),
        node('Coin', rt(pos=(190, 0), size=(90, 90)), [image('ui/coin')]),
        label('Value', '0', pos=(320, 0), size=(200, 100), font=64, color=(1, 0.9, 0.3, 1), align='MiddleRight', oid=value_id),
    ], oid=oid)


SPIN_VALUES = ['50', '100', '20', '200', '30', '150', '10', '300']


def spin_panel():
    # Over the reward rows on a roulette stage's result: the wheel image with eight slots, the
    # arrow at the top, the spin button and the won value. Slot i sits on sector i of the art.
    # Ids of its own, so the templates written after it keep theirs.
    saved, _next[0] = _next[0], 5000
    S, wheel, arrow, pop, pop_text, btn = nid(), nid(), nid(), nid(), nid(), nid()
    slots = []
    for k, value in enumerate(SPIN_VALUES):
        a = math.radians(-(22.5 + 45 * k))  # the SVG's sectors run clockwise on screen from the right
        sid = nid()
        slots.append(node(f'Slot{k}', rt(pos=(round(190 * math.cos(a), 1), round(190 * math.sin(a), 1)), size=(120, 80)), [
            {'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 80},
            {'type': 'SlotCollider', 'index': k, 'roulette': {'ref': S, 'component': 'Roulette'}}], [
            node('Text_Reward', rt(size=(140, 80)), [text(value, 50)])], oid=sid))
    comp = {'type': 'Roulette', 'spin': {'ref': wheel, 'component': 'RectTransform'},
            'arrow': {'ref': arrow, 'component': 'RectTransform'}, 'slot': [{'ref': o['id']} for o in slots],
            'roulettePointRT': {'ref': pop, 'component': 'RectTransform'},
            'roulettePointText': {'ref': pop_text, 'component': 'Text'},
            'buttonEffect': {'ref': btn, 'component': 'UIEffect'}}
    spin = button('SpinButton', 'SPIN', (0, -330), (380, 110), (0.9, 0.35, 0.6, 1), S, 'OnClickSpin', oid=btn)
    spin['components'].append({'type': 'UIEffect', 'effectFactor': 0})
    panel = node('Spin', rt(pos=(0, 420), size=(1000, 800)), [image('ui/panel', (0.12, 0.1, 0.2, 0.97), raycast=True), comp], [
        node('Wheel', rt(pos=(0, 40), size=(560, 560)), [image('screens/wheel')], slots, oid=wheel),
        node('Arrow', rt(pos=(0, 330), size=(90, 90)), [image('screens/arrow'),
                                                        {'type': 'CircleCollider2D', 'isTrigger': True, 'radius': 10, 'offset': [0, -40]}],
             oid=arrow, tag='SpinArrow'),
        spin,
        node('Won', rt(pos=(0, 40), size=(420, 200)), [image('ui/panel', (0.1, 0.1, 0.12, 0.92))], [
            node('Coin', rt(pos=(-140, 0), size=(100, 100)), [image('ui/coin')]),
            label('Value', '0', pos=(50, 0), size=(260, 160), font=100, color=(1, 0.9, 0.3, 1), oid=pop_text)],
             oid=pop, active=False),
    ], oid=S, active=False)
    _next[0] = saved
    return panel


def result():
    R = nid()
    i = {k: nid() for k in ('succeed', 'failed', 'last', 'title', 'bonus', 'head', 'box', 'tb', 'th', 'tbox', 'step',
                            'claim', 'claimad', 'claimadtext', 'unlock', 'failedmsg', 'replay', 'nothanks',
                            'uback', 'ufill', 'upct', 'limg', 'lget', 'lno', 'lback', 'lad', 'aura', 'star')}
    claim_ad_text = nid()
    succeed = node('Succeed', rt(**STRETCH), [], [
        node('Title', rt(pos=(0, 800), size=(900, 150)), [text('STAGE CLEAR', 110, (1, 0.84, 0.3, 1))], oid=i['title']),
        reward_row('RowBonus', 'BONUS', 630, i['tb'], i['bonus']),
        reward_row('RowHeadShot', 'HEAD SHOT', 500, i['th'], i['head']),
        reward_row('RowHPBox', 'BOXES', 370, i['tbox'], i['box']),
        {'prefab': 'screens/stage_step', 'id': i['step'], 'name': 'StageStep', 'override': {'RectTransform': {'anchoredPosition': [0, 120]}}},
        node('UnlockItem', rt(pos=(0, -160), size=(240, 240)), [{
            'type': 'UnlockItemUI', 'resultUI': {'ref': R, 'component': 'ResultUI'},
            'back': {'ref': i['uback'], 'component': 'Image'}, 'fill': {'ref': i['ufill'], 'component': 'Image'},
            'percentText': {'ref': i['upct'], 'component': 'Text'}}], [
            node('Back', rt(**STRETCH), [image(None, (0.25, 0.25, 0.25, 0.9))], oid=i['uback']),
            node('Fill', rt(**STRETCH), [image(None, (1, 1, 1, 1), imageType='Filled', fillMethod='Vertical', fillOrigin=0,
                                              fillAmount=0), {'type': 'UIEffect', 'effectFactor': 1}], oid=i['ufill']),
            node('Percent', rt(pos=(0, -160), size=(300, 80)), [text('0%', 64)], oid=i['upct']),
        ], oid=i['unlock'], active=False),
        button('ClaimAD', 'X2', (0, -440), (560, 140), (0.16, 0.24, 0.5, 1), R, 'OnClickAD', oid=i['claimad']),
        button('Claim', 'CLAIM', (0, -600), (420, 110), (0.3, 0.45, 0.85, 1), R, 'OnClickNext', oid=i['claim']),
        node('NoThanks', rt(pos=(0, -690), size=(400, 60)), [text('no thanks', 40, (0.8, 0.8, 0.8, 1))], oid=i['nothanks'], active=False),
        spin_panel(),
    ], oid=i['succeed'], active=False)
    # The multiplier label is the ClaimAD button's text child.
    next(c for c in succeed['children'] if c.get('name') == 'ClaimAD')['children'][0]['id'] = claim_ad_text
    failed = node('Failed', rt(**STRETCH), [], [
        node('Skull', rt(pos=(0, 420), size=(260, 260)), [image('screens/boss')]),
        label('Message', 'LEVEL 1\r\n FAILED', pos=(0, 80), size=(900, 300), font=100, color=(1, 0.4, 0.35, 1), oid=i['failedmsg']),
        button('Replay', 'REPLAY', (0, -300), (520, 150), (0.9, 0.55, 0.15, 1), R, 'OnClickReplay', oid=i['replay'], active=False),
    ], oid=i['failed'], active=False)
    last = node('UnlockLast', rt(**STRETCH), [{
        'type': 'UnlockItemLastUI', 'resultUI': {'ref': R, 'component': 'ResultUI'},
        'itemImage': {'ref': i['limg'], 'component': 'Image'}, 'getButton': {'ref': i['lget']},
        'noThankButton': {'ref': i['lno']}, 'back': {'ref': i['lback'], 'component': 'Image'},
        'adImage': {'ref': i['lad']}, 'fxAura': {'ref': i['aura']}, 'fxStar': {'ref': i['star']}}], [
        label('Title', 'NEW ITEM', pos=(0, 620), size=(900, 160), font=110, color=(1, 0.84, 0.3, 1)),
        node('Aura', rt(pos=(0, 120), size=(640, 640)), [image('screens/circle', (1, 0.9, 0.4, 0.35))], oid=i['aura'], active=False),
        node('Item', rt(pos=(0, 120), size=(480, 480)), [image(None)], oid=i['limg']),
        node('Stars', rt(pos=(0, 400), size=(520, 90)), [], [
            node(f'Star{k}', rt(pos=(-180 + 120 * k, 0), size=(90, 90)), [image('ui/star')]) for k in range(4)],
            oid=i['star'], active=False),
        button('Get', 'GET', (0, -320), (520, 150), (0.2, 0.7, 0.3, 1), i['last'], 'OnClickGet', oid=i['lget'],
               children=[node('AD', rt(pos=(-200, 0), size=(90, 90)), [image('screens/roulette')], oid=i['lad'])]),
        button('NoThanks', 'NO THANKS', (0, -500), (420, 100), (0.45, 0.45, 0.5, 1), i['last'], 'OnClickNoThanks', oid=i['lno']),
        node('Cover', rt(**STRETCH), [image(None, (0, 0, 0, 1))], oid=i['lback']),
    ], oid=i['last'], active=False)
    comp = {'type': 'ResultUI',
            'succeed': {'ref': i['succeed']}, 'failed': {'ref': i['failed']},
            'unlockLast': {'ref': i['last'], 'component': 'UnlockItemLastUI'},
            'titleRT': {'ref': i['title'], 'component': 'RectTransform'},
            'titleText': {'ref': i['title'], 'component': 'Text'},
            'rewardRTBonus': {'ref': i['bonus'], 'component': 'RectTransform'},
            'rewardRTHeadShot': {'ref': i['head'], 'component': 'RectTransform'},
            'rewardRTHPBox': {'ref': i['box'], 'component': 'RectTransform'},
            'rewardTextBonus': {'ref': i['tb'], 'component': 'Text'},
            'rewardTextHeadShot': {'ref': i['th'], 'component': 'Text'},
            'rewardTextHPBox': {'ref': i['tbox'], 'component': 'Text'},
            'stageStep': {'ref': i['step'], 'component': 'StageStep'},
            'claimButton': {'ref': i['claim'], 'component': 'RectTransform'},
            'claimADButton': {'ref': i['claimad'], 'component': 'RectTransform'},
            'claimADText': {'ref': claim_ad_text, 'component': 'Text'},
            'unlockItemUI': {'ref': i['unlock'], 'component': 'UnlockItemUI'},
            'failedMessageText': {'ref': i['failedmsg'], 'component': 'Text'},
            'replayButton': {'ref': i['replay'], 'component': 'Button'},
            'noThanks': {'ref': i['nothanks']}}
    return {'objects': [node('ResultUI', rt(**STRETCH), [comp], [
        node('Dim', rt(**STRETCH), [image(None, (0.02, 0.04, 0.08, 0.82), raycast=True)]),
        succeed, failed, last], oid=R, active=False)]}


# --- inventory ---------------------------------------------------------------------------------

def inventory():
    R = nid()
    i = {k: nid() for k in ('grid', 'tile', 'gold', 'buy', 'ad', 'prev', 'next')}
    tabs = []
    tab_refs = {}
    for k, (tab, x) in enumerate((('SKIN', -300), ('WEAPON', 0), ('DANCE', 300))):
        on, off = nid(), nid()
        tab_refs[tab] = (on, off)
        tabs.append(button(f'Tab{tab.title()}', '', (x, 390), (280, 110), (1, 1, 1, 0.01), R, 'OnClickTab', argument=tab, children=[
            node('On', rt(**STRETCH), [image('screens/button', (1, 0.75, 0.2, 1))], [label('Text', tab, size=(260, 100), font=50)], oid=on),
            node('Off', rt(**STRETCH), [image('screens/button', (0.3, 0.34, 0.4, 1))],
                 [label('Text', tab, size=(260, 100), font=50, color=(0.8, 0.82, 0.86, 1))], oid=off, active=False),
        ]))
    tile_ids = {k: nid() for k in ('image', 'select', 'disable', 'tiers', 'lock', 'text')}
    tile = node('InvenItem', rt(size=(280, 280)), [
        image('screens/button', (0.2, 0.24, 0.3, 1), raycast=True),
        {'type': 'Button', 'targetGraphic': {'ref': i['tile']}, 'onClick': [{'target': {'ref': i['tile']}, 'method': 'OnClick'}]},
        {'type': 'InvenItem', 'image': {'ref': tile_ids['image'], 'component': 'Image'}, 'select': {'ref': tile_ids['select']},
         'disable': {'ref': tile_ids['disable']}, 'tiers': {'ref': tile_ids['tiers']}, 'itemlock': {'ref': tile_ids['lock']},
         'text': {'ref': tile_ids['text'], 'component': 'Text'}}], [
        node('Icon', rt(size=(220, 220)), [image(None), {'type': 'UIEffect', 'effectFactor': 0}], oid=tile_ids['image']),
        node('Name', rt(size=(250, 200)), [text('', 44)], oid=tile_ids['text']),
        node('Tiers', rt(pos=(0, -105), size=(250, 50)), [], [
            node(f'Star{k}', rt(pos=(-60 + 40 * k, 0), size=(40, 40)), [image('ui/star')], active=False) for k in range(4)],
            oid=tile_ids['tiers']),
        node('Lock', rt(pos=(95, 95), size=(80, 80)), [image('screens/lock')], oid=tile_ids['lock'], active=False),
        node('Disable', rt(**STRETCH), [image(None, (0, 0, 0, 0.5))], oid=tile_ids['disable'], active=False),
        node('Select', rt(**STRETCH), [image('screens/frame', (1, 0.84, 0.3, 1))], oid=tile_ids['select'], active=False),
    ], oid=i['tile'], active=False)
    comp = {'type': 'InventoryUI',
            'tabSkinOn': {'ref': tab_refs['SKIN'][0]}, 'tabSkinOff': {'ref': tab_refs['SKIN'][1]},
            'tabWeaponOn': {'ref': tab_refs['WEAPON'][0]}, 'tabWeaponOff': {'ref': tab_refs['WEAPON'][1]},
            'tabDanceOn': {'ref': tab_refs['DANCE'][0]}, 'tabDanceOff': {'ref': tab_refs['DANCE'][1]},
            'grid': {'ref': i['grid'], 'component': 'GridLayoutGroup'},
            'invenItem': {'ref': i['tile'], 'component': 'InvenItem'},
            'gold': {'ref': i['gold'], 'component': 'Text'},
            'buyButton': {'ref': i['buy']}, 'adButton': {'ref': i['ad']},
            'prevButton': {'ref': i['prev']}, 'nextButton': {'ref': i['next']}}
    return {'objects': [node('InventoryUI', rt(amin=(0, 0.1), amax=(1, 0.6), pos=(0, 0), size=(0, 0)), [comp], [
        node('Panel', rt(**STRETCH), [image('ui/panel', (1, 1, 1, 1), raycast=True)]),
        *tabs,
        node('Grid', rt(pos=(0, 20), size=(920, 600)), [{
            'type': 'GridLayoutGroup', 'cellSize': [270, 270], 'spacing': [40, 30], 'constraint': 'FixedColumnCount',
            'constraintCount': 3}], oid=i['grid']),
        tile,
        button('Prev', '<', (-460, 20), (100, 160), (0.3, 0.34, 0.4, 1), R, 'OnClickPrev', oid=i['prev']),
        button('Next', '>', (460, 20), (100, 160), (0.3, 0.34, 0.4, 1), R, 'OnClickNext', oid=i['next']),
        button('Buy', '', (150, -370), (420, 110), (0.2, 0.7, 0.3, 1), R, 'OnClickBuy', oid=i['buy'], active=False, children=[
            node('Coin', rt(pos=(-150, 0), size=(80, 80)), [image('ui/coin')]),
            label('Price', '0', pos=(40, 0), size=(280, 100), font=60, oid=i['gold'])]),
        button('AD', 'GET FREE', (150, -370), (420, 110), (0.6, 0.3, 0.8, 1), R, 'OnClickRewardAD', oid=i['ad'], active=False),
        button('Close', 'CLOSE', (-250, -370), (300, 110), (0.45, 0.45, 0.5, 1), R, 'Close'),
    ], oid=R, active=False)]}


# --- portrait tile ----------------------------------------------------------------------------

def portrait_item():
    # Ids of their own, so the templates written before it keep theirs.
    R, img, txt = 6001, 6002, 6003
    return {'objects': [node('PortraitItem', rt(size=(120, 120)), [
        {'type': 'PortraitItem', 'image': {'ref': img, 'component': 'Image'}, 'text': {'ref': txt, 'component': 'Text'}}], [
        node('Image', rt(**STRETCH), [image(None)], oid=img),
        node('Count', rt(pos=(38, -38), size=(70, 60)), [text('0', 46, (1, 1, 1, 1))], oid=txt),
    ], oid=R)]}


# --- scene syncer ------------------------------------------------------------------------------

def scene_syncer():
    R = nid()
    i = {k: nid() for k in ('curtain', 'poster', 'back', 'special', 'msg', 'msgtext')}
    return {'objects': [{
        'id': R, 'name': 'SceneSyncer',
        'components': [{'type': 'Canvas', 'sortingOrder': 100},
                       {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1080, 1920],
                        'matchWidthOrHeight': 0.5},
                       {'type': 'Animator', 'controller': 'controller:ui/Transition'},
                       {'type': 'SceneSyncer', 'transition': {'ref': R, 'component': 'Animator'}, 'transitionTime': 1,
                        'image': {'ref': i['poster'], 'component': 'Image'},
                        'wantedBack': {'ref': i['back'], 'component': 'Image'},
                        'special': {'ref': i['special'], 'component': 'Image'},
                        'messagePanel': {'ref': i['msg']}, 'messageText': {'ref': i['msgtext'], 'component': 'Text'}}],
        'children': [node('Curtain', rt(**STRETCH), [image(None, (0.1, 0.07, 0.05, 1), raycast=True)], [
            node('WantedBack', rt(pos=(0, 180), size=(620, 760)), [image('ui/panel', (0.45, 0.3, 0.2, 1))], oid=i['back']),
            node('Poster', rt(pos=(0, 180), size=(540, 675)), [image(None)], oid=i['poster']),
            node('Special', rt(pos=(0, 180), size=(540, 675)), [image('screens/poster_none')], oid=i['special'], active=False),
            label('Wanted', 'WANTED', pos=(0, -330), size=(900, 160), font=120, color=(1, 0.84, 0.3, 1)),
            node('Message', rt(**STRETCH), [image(None, (0.05, 0.05, 0.08, 0.96), raycast=True)], [
                label('Text', '', pos=(0, 200), size=(960, 400), font=56, oid=i['msgtext']),
                button('Back', 'BACK TO PLAY', (0, -200), (600, 150), (0.9, 0.55, 0.15, 1), R, 'OnClickBack'),
            ], oid=i['msg'], active=False),
        ], oid=i['curtain'])]}]}


def transition_anim():
    def clip(scale):
        return {'length': 0.3, 'loop': False, 'curves': [{'path': 'Curtain', 'property': 'scale', 'keys': [
            {'t': 0, 'value': scale}, {'t': 0.3, 'value': scale}]}]}
    write('assets/anim/ui/TransitionShown.clip.json', clip([1, 1, 1]))
    write('assets/anim/ui/TransitionHidden.clip.json', clip([1, 0, 1]))
    write('assets/anim/ui/Transition.controller.json', {
        'parameters': [{'name': 'Flag', 'type': 'bool', 'default': False}],
        'layers': [{'name': 'Base Layer', 'default': 'Hidden', 'states': [
            {'name': 'Hidden', 'clip': 'ui/TransitionHidden'}, {'name': 'Shown', 'clip': 'ui/TransitionShown'}],
            'transitions': [
                {'from': 'Hidden', 'to': 'Shown', 'duration': 1, 'conditions': [{'parameter': 'Flag', 'mode': 'true'}]},
                {'from': 'Shown', 'to': 'Hidden', 'duration': 1, 'conditions': [{'parameter': 'Flag', 'mode': 'false'}]}]}]})


# --- loading scene -----------------------------------------------------------------------------

def loading():
    fill, slider = nid(), nid()
    return {'objects': [
        {'id': 1, 'name': 'MainCamera', 'tag': 'MainCamera', 'components': [
            {'type': 'Camera', 'fieldOfView': 60, 'clearFlags': 'SolidColor', 'backgroundColor': [0.08, 0.1, 0.14, 1]}]},
        {'id': 2, 'name': 'EventSystem', 'components': [{'type': 'EventSystem'}]},
        {'id': 3, 'name': 'ServiceManager', 'components': [{'type': 'ServiceManager'}]},
        {'prefab': 'screens/scene_syncer', 'id': 4, 'name': 'SceneSyncer'},
        {'id': 10, 'name': 'Canvas', 'components': [
            {'type': 'Canvas'},
            {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1080, 1920],
             'matchWidthOrHeight': 0.5},
            {'type': 'FitPadResolution'},
            {'type': 'StartScene', 'slider': {'ref': slider, 'component': 'Slider'},
             'cachingWeaponList': ['Halvern', 'Corvane', 'Vessaro', 'Whirlan'],
             'soundPrefabs': [],
             'preloadShaderVariantCollection': ['material:props/stone']}],
         'children': [
            node('Title', rt(pos=(0, 300), size=(1000, 200)), [text('SNIPER', 170, (1, 0.84, 0.3, 1))]),
            node('Scope', rt(pos=(0, 0), size=(260, 260)), [image('ui/scope_ring', (1, 1, 1, 0.9))]),
            node('Loading', rt(pos=(0, -360), size=(800, 80)), [text('LOADING', 54, (0.85, 0.88, 0.92, 1))]),
            node('Progress', rt(amin=(0.5, 0), pos=(0, 300), size=(860, 48)), [
                image(None, (0.2, 0.23, 0.3, 1)),
                {'type': 'Slider', 'value': 0, 'interactable': False, 'fillRect': {'ref': fill, 'component': 'RectTransform'}}], [
                node('Fill', rt(amin=(0, 0), amax=(0, 1), size=(0, 0)), [image(None, (1, 0.65, 0.15, 1))], oid=fill),
            ], oid=slider),
            node('SafeTop', rt(amin=(0, 1), amax=(1, 1), pos=(0, -60), size=(0, 100)),
                 [{'type': 'FitSafeArea'}, text('tovel', 40, (0.6, 0.64, 0.7, 1))]),
        ]}]}


# Authored captions and the text keys they are shown by (assets/text/localisation.csv); texts the
# code writes (amounts, labels of the multiplier, messages) have none.
CAPTION_KEYS = {'STAGE CLEAR': 's_ui_stage_clear', 'BONUS': 's_ui_bonus', 'HEAD SHOT': 's_ui_headshot',
                'BOXES': 's_ui_boxes', 'CLAIM': 's_ui_claim', 'no thanks': 's_ui_no_thanks', 'REPLAY': 's_ui_replay',
                'NEW ITEM': 's_ui_new_item', 'GET': 's_ui_get', 'NO THANKS': 's_ui_no_thanks', 'SKIN': 's_ui_skin',
                'WEAPON': 's_ui_weapon', 'DANCE': 's_ui_dance', 'CLOSE': 's_ui_close', 'GET FREE': 's_ui_get_free',
                'WANTED': 's_ui_wanted', 'BACK TO PLAY': 's_ui_back_to_play', 'LOADING': 's_ui_loading',
                'SPIN': 's_ui_spin'}


def localised(doc):
    def walk(o):
        comps = o.get('components', [])
        t = next((c for c in comps if c.get('type') == 'Text'), None)
        if t and t.get('text') in CAPTION_KEYS and not any(c.get('type') == 'TextLocaliserUI' for c in comps):
            comps.append({'type': 'TextLocaliserUI', 'key': CAPTION_KEYS[t['text']]})
        for k in o.get('children', []):
            walk(k)
    for o in doc['objects']:
        walk(o)
    return doc


if __name__ == '__main__':
    art()
    write('assets/prefabs/screens/stage_step.prefab.json', localised(stage_step()))
    write('assets/prefabs/screens/result.prefab.json', localised(result()))
    write('assets/prefabs/screens/inventory.prefab.json', localised(inventory()))
    write('assets/prefabs/screens/scene_syncer.prefab.json', localised(scene_syncer()))
    write('assets/prefabs/screens/portrait_item.prefab.json', localised(portrait_item()))
    transition_anim()
    write('assets/scenes/Loading.scene.json', localised(loading()))
