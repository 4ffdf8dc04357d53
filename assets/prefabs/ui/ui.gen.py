#!/usr/bin/env python3
# Writes the HUD template assets/prefabs/ui/hud.prefab.json and the widget templates its pools
# copy (python3 assets/prefabs/ui/ui.gen.py). Layout in the 1080 x 1920 portrait reference.
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
_id = [0]


def nid():
    _id[0] += 1
    return _id[0]


def rt(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=None, pivot=None):
    r = {'type': 'RectTransform', 'anchorMin': list(amin), 'anchorMax': list(amax or amin),
         'anchoredPosition': list(pos), 'sizeDelta': list(size)}
    if pivot:
        r['pivot'] = list(pivot)
    return r


FULL = dict(pos=(0, 0), size=(0, 0), amin=(0, 0), amax=(1, 1))


def ui(name, rect, comps=(), children=(), active=True, oid=None):
    o = {'id': oid or nid(), 'name': name, 'transform': {'position': [0, 0, 0]}, 'components': [rect] + list(comps)}
    if not active:
        o['active'] = False
    if children:
        o['children'] = list(children)
    return o


def image(sprite=None, color=(1, 1, 1, 1), **k):
    c = {'type': 'Image', 'color': list(color), 'raycastTarget': False}
    if sprite:
        c['sprite'] = 'sprite:' + sprite
    if sprite in ('hud/bar', 'hud/banner', 'ui/panel', 'ui/hp_frame'):
        c['imageType'] = 'Sliced'
    c.update(k)
    return c


def text(s, size=60, color=(1, 1, 1, 1), align='MiddleCenter', outline=(0, 0, 0, 0.85)):
    c = {'type': 'Text', 'text': s, 'fontSize': size, 'alignment': align, 'color': list(color),
         'horizontalOverflow': 'Overflow', 'raycastTarget': False}
    if outline:
        c.update({'effect': 'Outline', 'effectColor': list(outline), 'effectDistance': [3, -3]})
    return c


def loc(key):
    return {'type': 'TextLocaliserUI', 'key': key}


def ref(o):
    return {'ref': o['id']}


def doc(root):
    return {'objects': [root]}


def write(name, d):
    with open(os.path.join(HERE, name + '.prefab.json'), 'w') as f:
        json.dump(d, f, indent=1)
        f.write('\n')


# --- widget templates -------------------------------------------------------------------------------


def bar(name, fill_color, width, extra=()):
    _id[0] = 0
    fill = ui('Fill', rt(**FULL), [image('hud/bar', fill_color)])
    area = ui('Fill Area', rt(pos=(0, 0), size=(-8, -8), amin=(0, 0), amax=(1, 1)), children=[fill])
    root_id = nid()
    slider = {'type': 'Slider', 'value': 1, 'minValue': 0, 'maxValue': 1, 'fillRect': ref(fill)}
    back = image('hud/bar', (0.08, 0.08, 0.08, 0.75))
    comps = [back, slider] + [dict(c, slider={'ref': root_id}) if c.get('type') == 'HPBoxBarUI' else c for c in extra]
    return doc(ui(name, rt(size=(width, 22)), comps, [area], oid=root_id))


def popup():
    _id[0] = 0
    label = ui('Label', rt(size=(260, 100)), [text('0', 76, (1, 0.95, 0.85, 1))])
    root_id = nid()
    return doc(ui('DamagePopup', rt(size=(260, 100)), [
        {'type': 'Animator', 'controller': 'controller:ui/PopupDamage'},
        {'type': 'PopupDamageUI', 'animator': {'ref': root_id, 'component': 'Animator'},
         'text': {'ref': label['id'], 'component': 'Text'}}], [label], oid=root_id))


def word(name, s, color, size=96, key=None):
    _id[0] = 0
    comps = [text(s, size, color, outline=(0.1, 0.05, 0.0, 0.9))] + ([loc(key)] if key else [])
    return doc(ui(name, rt(size=(520, 140)), comps))


def coins():
    _id[0] = 0
    import math
    kids = []
    for i in range(6):
        a = i * math.pi / 3
        kids.append(ui(f'Coin{i}', rt(pos=(round(70 * math.cos(a)), round(70 * math.sin(a))), size=(72, 72)),
                       [image('ui/coin')]))
    root_id = nid()
    return doc(ui('CoinBurst', rt(pos=(0, 200), size=(10, 10)),
                  [{'type': 'GetCoins', 'coins': [{'ref': k['id'], 'component': 'RectTransform'} for k in kids]}],
                  kids, oid=root_id))


def indicator():
    _id[0] = 0
    pointer = ui('Pointer', rt(pos=(0, 46), size=(56, 56)), [image('hud/arrow')])
    return doc(ui('Indicator', rt(size=(64, 64)), [{'type': 'TargetIndicatorRadial', 'scopeRadiusRatio': 0.7}],
                  [ui('Dot', rt(size=(40, 40)), [image('hud/dot')]), pointer], active=False))


# Rises above a hostage's head once play begins; the word is the particle texture, one per language.
HELP_SPRITES = {'English': 'hud/help_en', 'Korean': 'hud/help_ko', 'Japanese': 'hud/help',
                'ChineseSimplified': 'hud/help', 'Spanish': 'hud/help', 'Portuguese': 'hud/help',
                'Russian': 'hud/help', 'Arabic': 'hud/help'}


def head_message():
    _id[0] = 0
    return doc(ui('HeadMessage', rt(size=(10, 10)), [
        {'type': 'UIParticleSystem', 'rateOverTime': 1.2, 'startLifetime': [1.6, 1.6], 'startSpeed': [35, 45],
         'startSize': [150, 150], 'direction': 90, 'spread': 20, 'endSize': 1.3, 'endColor': [1, 1, 1, 0],
         'maxParticles': 4, 'mainTexture': 'sprite:hud/help_en'},
        {'type': 'ParticleMaterialTextureLocaliserUI', 'datas': HELP_SPRITES}]))


def marker():
    _id[0] = 0
    return doc(ui('AimMarker', rt(size=(140, 140)), [image('ui/crosshair', (1, 0.25, 0.2, 1))]))


WORDS = [('textBoomPooler', 'word_boom', 'BOOM!', (1, 0.55, 0.1, 1)),
         ('textBangPooler', 'word_bang', 'BANG!', (1, 0.85, 0.2, 1)),
         ('textMissPooler', 'word_miss', 'MISS', (0.75, 0.8, 0.9, 1)),
         ('textGoodPooler', 'word_good', 'GOOD!', (0.4, 1, 0.5, 1)),
         ('textHeadShotPooler', 'word_headshot', 'HEADSHOT', (1, 0.2, 0.2, 1)),
         ('textComboPooler', 'word_combo', 'COMBO x1', (0.5, 0.85, 1, 1)),
         ('textHitPooler', 'word_hit', '0', (1, 1, 1, 1))]

# Pool sizes: the busiest stage has 14 characters and 2 boxes on screen at once, hits of several
# characters in one second and up to three blasts in a chain; no pool grows.
POOLS = {'hp_bar': 20, 'hpbox_bar': 6, 'damage_popup': 16, 'coin_burst': 4, 'word': 6}


def pool(name, template, amount, parent):
    return ui(name, rt(**FULL), [{'type': 'UIPrefabPooler', 'parent': ref(parent), 'pooledObject': 'prefab:ui/' + template,
                                  'pooledAmount': amount, 'willGrow': False}])


def hud():
    _id[0] = 0
    root_id = nid()
    bars = ui('Bars', rt(**FULL))
    popups = ui('Popups', rt(**FULL))
    coin_layer = ui('Coins', rt(**FULL))
    words_layer = ui('HitEffectText', rt(**FULL))
    word_pools = [pool(p, t, POOLS['word'], words_layer) for p, t, _, _ in WORDS]
    words_layer['children'] = word_pools
    words_layer['components'].append(dict({'type': 'HitEffectText'}, **{p: {'ref': o['id'], 'component': 'UIPrefabPooler'}
                                                                        for (p, _, _, _), o in zip(WORDS, word_pools)}))
    hp_pool = pool('HPBarPool', 'hp_bar', POOLS['hp_bar'], bars)
    box_pool = pool('HPBoxBarPool', 'hpbox_bar', POOLS['hpbox_bar'], bars)
    dmg_pool = pool('DamagePool', 'damage_popup', POOLS['damage_popup'], popups)
    coin_pool = pool('CoinPool', 'coin_burst', POOLS['coin_burst'], coin_layer)

    indicators = ui('Indicators', rt(**FULL), [{'type': 'OffScreenIndicatorManager', 'prefab': 'prefab:ui/indicator'}])
    tutorial = ui('Tutorial', rt(**FULL), [{'type': 'SimpleTargetIndicator', 'aimPrefab': 'prefab:ui/aim_marker'}])

    hp_fill = ui('Fill', rt(pos=(0, 0), size=(-12, -12), amin=(0, 0), amax=(1, 1)),
                 [image('hud/bar', (0.3, 0.9, 0.4, 1), imageType='Filled', fillMethod='Horizontal', fillAmount=1)])
    hp = ui('HP', rt(pos=(40, -150), size=(360, 44), amin=(0, 1), pivot=(0, 0.5)),
            [image('ui/hp_frame', (1, 1, 1, 1))], [hp_fill])
    gold_text = ui('GoldText', rt(pos=(-110, 0), size=(260, 90), amin=(1, 0.5), pivot=(1, 0.5)),
                   [text('0', 64, (1, 0.9, 0.3, 1), align='MiddleRight')])
    gold = ui('Gold', rt(pos=(-40, -150), size=(380, 100), amin=(1, 1), pivot=(1, 0.5)),
              children=[ui('Icon', rt(pos=(-45, 0), size=(80, 80), amin=(1, 0.5)), [image('ui/coin')]), gold_text])
    touch_label = ui('Label', rt(pos=(0, -300), size=(900, 140)), [text('TOUCH TO PLAY', 96, (1, 1, 1, 1)), loc('s_ui_touch_to_play')])
    touch_hand = ui('Hand', rt(pos=(0, -470), size=(110, 150)), [image('hud/hand', (1, 1, 1, 0.9))])
    touch = ui('TouchToPlay', rt(**FULL), [image(None, (0, 0, 0, 0.18)), {'type': 'TouchButton'}],
               [touch_label, touch_hand])
    headshot = ui('HeadShot', rt(pos=(0, 380), size=(760, 170)), [image('hud/banner')],
                  [ui('Label', rt(size=(700, 150)), [text('HEADSHOT', 100, (1, 1, 1, 1)), loc('s_ui_headshot')])], active=False)
    bullet_text = ui('BulletText', rt(pos=(40, 0), size=(160, 110)), [text('10', 80, align='MiddleLeft')])
    bullet_inf = ui('Infinity', rt(pos=(100, 0), size=(130, 66)), [image('hud/infinity')], active=False)
    # Between the turn buttons and the fire button.
    bullets = ui('BulletFrame', rt(pos=(40, 180), size=(300, 140), amin=(0.5, 0)),
                 [image('ui/panel', (1, 1, 1, 0.85))],
                 [ui('Icon', rt(pos=(-80, 0), size=(40, 104)), [image('hud/bullet')]), bullet_text, bullet_inf],
                 active=False)
    vip = ui('VIPPopup', rt(size=(110, 110), amin=(0, 0)), [image('hud/vip')],
             [ui('Label', rt(pos=(0, 80), size=(200, 70)), [text('VIP', 52, (1, 0.85, 0.2, 1))])], active=False)
    fever_text = ui('FeverText', rt(pos=(0, -330), size=(700, 150), amin=(0.5, 1)),
                    [text('FEVER', 120, (1, 0.4, 0.9, 1), outline=(0.3, 0, 0.3, 0.9)), loc('s_ui_fever')], active=False)
    stopwatch_fill = ui('Fill', rt(pos=(0, -8), size=(176, 176)),
                        [image('hud/disc', (1, 0.3, 0.3, 0.75), imageType='Filled', fillMethod='Radial360',
                                fillOrigin=2, fillClockwise=True, fillAmount=0)])
    stopwatch = ui('FeverStopwatch', rt(pos=(0, -520), size=(220, 220), amin=(0.5, 1)), [image('hud/stopwatch')],
                   [stopwatch_fill], active=False)
    drag = ui('DragToMove', rt(pos=(0, 520), size=(900, 120), amin=(0.5, 0)),
              [text('DRAG TO LOOK AROUND', 64, (1, 1, 1, 0.95)), loc('s_ui_drag_to_look')], active=False)
    ad_notice = ui('AdIsNotReady', rt(pos=(0, 0), size=(900, 120)),
                   [text('No video is ready', 60, (1, 1, 1, 1)), loc('s_ui_ad_not_ready')], active=False)

    # The bonus weapon: the ring fills over ten stages; until then a rewarded ad pays for it.
    minigun_ad = ui('AD', rt(pos=(55, 60), size=(84, 56)), [image('hud/ad')])
    minigun_face = ui('Face', rt(size=(150, 150)), [image('hud/disc', (0.15, 0.17, 0.22, 0.9))],
                      [ui('Icon', rt(size=(120, 120)), [image('hud/minigun')])])
    minigun = ui('BonusWeaponButton', rt(pos=(150, 20), size=(190, 190), amin=(0, 0.5)),
                 [image('ui/gauge_ring', (1, 0.8, 0.2, 1), imageType='Filled', fillMethod='Radial360', fillOrigin=2,
                        fillClockwise=True, fillAmount=0, raycastTarget=True),
                  {'type': 'Button', 'onClick': [{'target': {'ref': root_id}, 'method': 'OnClickUseMinigun'}]}],
                 [minigun_face, minigun_ad], active=False)

    # What sits on the bottom edge stays above the ad banner.
    bottom = ui('Bottom', rt(**FULL), [{'type': 'AboveBanner'}], [bullets, drag])
    children = [bars, hp_pool, box_pool, indicators, tutorial, popups, dmg_pool, words_layer, vip, hp, gold, bottom,
                fever_text, stopwatch, headshot, coin_layer, coin_pool, touch, minigun, ad_notice]
    game_ui = {'type': 'GameUI',
               'hpUI': {'ref': hp_fill['id'], 'component': 'Image'},
               'hitEffectTextUI': {'ref': words_layer['id'], 'component': 'HitEffectText'},
               'touchToplay': ref(touch), 'hpBarPooler': {'ref': hp_pool['id'], 'component': 'UIPrefabPooler'},
               'goldText': {'ref': gold_text['id'], 'component': 'Text'},
               'headShotRT': {'ref': headshot['id'], 'component': 'RectTransform'},
               'bulletFrame': ref(bullets), 'bulletText': {'ref': bullet_text['id'], 'component': 'Text'},
               'bulletInfinity': {'ref': bullet_inf['id'], 'component': 'Image'},
               'popupDamagePooler': {'ref': dmg_pool['id'], 'component': 'UIPrefabPooler'},
               'hpboxBarPooler': {'ref': box_pool['id'], 'component': 'UIPrefabPooler'},
               'vipPopup': ref(vip), 'feverTimeText': ref(fever_text),
               'feverTimeStopwatch': {'ref': stopwatch['id'], 'component': 'Image'},
               'feverTimeStopwatchFill': {'ref': stopwatch_fill['id'], 'component': 'Image'},
               'simpleTargetIndicator': {'ref': tutorial['id'], 'component': 'SimpleTargetIndicator'},
               'dragToMove': ref(drag),
               'getCoinsPooler': {'ref': coin_pool['id'], 'component': 'UIPrefabPooler'},
               'offScreenIndicatorManager': {'ref': indicators['id'], 'component': 'OffScreenIndicatorManager'},
               'adIsNotReady': {'ref': ad_notice['id'], 'component': 'Text'},
               'minigunButton': {'ref': minigun['id'], 'component': 'Image'}, 'minigunADImage': ref(minigun_ad)}
    root = {'id': root_id, 'name': 'GameUI', 'transform': {'position': [0, 0, 0]},
            'components': [{'type': 'Canvas', 'sortingOrder': 0},
                           {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize',
                            'referenceResolution': [1080, 1920], 'matchWidthOrHeight': 0.5},
                           game_ui],
            'children': children}
    return doc(root)


if __name__ == '__main__':
    write('hp_bar', bar('HPBar', (0.9, 0.2, 0.15, 1), 150))
    write('hpbox_bar', bar('HPBoxBar', (1, 0.75, 0.2, 1), 220, [{'type': 'HPBoxBarUI'}]))
    write('damage_popup', popup())
    for _, t, s, c in WORDS:
        write(t, word(t, s, c, key='s_ui_headshot' if t == 'word_headshot' else None))
    write('coin_burst', coins())
    write('indicator', indicator())
    write('aim_marker', marker())
    write('head_message', head_message())
    write('hud', hud())
    print('written')
