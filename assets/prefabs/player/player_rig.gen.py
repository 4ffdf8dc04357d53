#!/usr/bin/env python3
# Writes player_rig.prefab.json (python3 assets/prefabs/player/player_rig.gen.py): the player's rig
# with the controls, the gesture recognisers, the scope overlays in their five styles (a weapon's
# scopeIndex picks one: 0 OutBack, 1 style 13, 2 style 01, 3 style 02, 4 style 03) and the lock and
# reload gauges. The main camera stays in the scene: the controller takes it at the stage's start.
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))
_id = [1]


def nid():
    _id[0] += 1
    return _id[0]


def rect(size=(0, 0), pos=(0, 0), stretch=False):
    r = {'type': 'RectTransform', 'anchoredPosition': list(pos), 'sizeDelta': list(size)}
    if stretch:
        r.update({'anchorMin': [0, 0], 'anchorMax': [1, 1]})
    else:
        r.update({'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5]})
    return r


def image(name, size=(0, 0), stretch=False, sprite=None, color=(1, 1, 1, 1), extra=None, children=None, pos=(0, 0)):
    img = {'type': 'Image', 'color': list(color), 'raycastTarget': False}
    if sprite:
        img['sprite'] = 'sprite:ui/' + sprite
    img.update(extra or {})
    o = {'id': nid(), 'name': name, 'components': [rect(size, pos, stretch), img]}
    if children:
        o['children'] = children
    return o


SCOPE = (2048, 2048)  # wider than the portrait screen: the ring covers its height


def overlay(name, style, images):
    o = {'id': nid(), 'name': name, 'active': False, 'components': [rect(stretch=True)], 'children': []}
    fields = {}
    for field, img in images:
        o['children'].append(img)
        fields[field] = {'ref': img['id'], 'component': 'Image'}
    o['components'].append(dict({'type': style}, **fields))
    return o


def back():
    return image('AlphaBack', stretch=True, color=(0, 0, 0, 0.3))


def fade():
    return image('Fade', stretch=True, color=(0, 0, 0, 0))


outback = overlay('ScopeOutBack', 'ScopeActionOutBack', [
    ('alphaBack', back()),
    ('scopeUnmask', image('ScopeUnmask', SCOPE, sprite='scope_unmask')),
    ('scope', image('Scope', SCOPE, sprite='scope_outback')),
    ('scopeEffect', image('ScopeEffect', SCOPE, sprite='scope_effect'))])
s13 = overlay('Scope13', 'ScopeAction13', [
    ('alphaBack', back()),
    ('scope', image('Scope', SCOPE, sprite='scope_round')),
    ('scopeFinal', image('ScopeFinal', SCOPE, sprite='scope_round'))])
s01 = overlay('Scope01', 'ScopeAction01', [
    ('scope', image('Scope', SCOPE, sprite='scope_classic')), ('fade', fade())])
s02 = overlay('Scope02', 'ScopeAction02', [
    ('alphaBack', back()), ('scope', image('Scope', SCOPE, sprite='scope_tactical')), ('fade', fade())])
s03 = overlay('Scope03', 'ScopeAction03', [
    ('alphaBack', back()), ('scope', image('Scope', SCOPE, sprite='scope_hunter')), ('fade', fade())])
overlays = [outback, s13, s01, s02, s03]


def gauge(name, color, offset):
    fill = image(name, (300, 300), sprite='gauge_ring', color=color, pos=offset,
                 extra={'imageType': 'Filled', 'fillMethod': 'Radial360', 'fillOrigin': 2, 'fillClockwise': True,
                        'fillAmount': 0})
    dot = image('Dot', (28, 28), sprite='knob', color=color, pos=(0, 136))
    head = image(name + 'Head', (300, 300), color=(1, 1, 1, 0), pos=offset, children=[dot])
    return fill, head


lock, lockHead = gauge('GaugeTarget', (1, 0.3, 0.25, 1), (0, 0))
reload, reloadHead = gauge('GaugeReload', (0.3, 0.8, 1, 1), (0, 0))
tracking = {'id': nid(), 'name': 'TargetProgress', 'active': False, 'components': [
    rect(stretch=True),
    {'type': 'TargetProgress', 'slowRatio': 0.5,
     'gaugeTarget': {'ref': lock['id'], 'component': 'Image'},
     'gaugeTargetHead': {'ref': lockHead['id'], 'component': 'Image'},
     'gaugeReload': {'ref': reload['id'], 'component': 'Image'},
     'gaugeReloadHead': {'ref': reloadHead['id'], 'component': 'Image'},
     'targetInColor': [1, 0.3, 0.25, 1], 'targetOutColor': [0.7, 0.7, 0.7, 1]}],
    'children': [lock, lockHead, reload, reloadHead]}

canvas = {'id': nid(), 'name': 'ScopeCanvas', 'components': [
    {'type': 'Canvas', 'sortingOrder': -1},
    {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1080, 1920],
     'matchWidthOrHeight': 0.5},
    {'type': 'ScopeActionManager', 'listScopeActions': [{'ref': o['id'], 'component': 'ScopeActionBase'}
                                                         for o in overlays]}],
    'children': overlays + [tracking]}

rig = {'id': 1, 'name': 'PlayerRig', 'components': [
    {'type': 'GameController', 'aimingSensi': 3, 'fovRange': [20, 60, 50], 'fovSpare': 10,
     'cameraDistance': [0.5, 3, 1], 'rotateAngleVertical': [-10, 30, 0],
     'aimingAngleVerticalMin': 70, 'aimingAngleVerticalMax': 70,
     'aimingAngleHorizontalMin': 35, 'aimingAngleHorizontalMax': 35,
     'scopeActionManager': {'ref': canvas['id'], 'component': 'ScopeActionManager'},
     'targetProgress': {'ref': tracking['id']}},
    {'type': 'GameControlShot'}, {'type': 'GameControlViewImpl'}, {'type': 'GameControlZoom'},
    {'type': 'GameControlFov'}, {'type': 'GameControlRotate'}, {'type': 'GameControlTrans'},
    {'type': 'PinchGesture'}, {'type': 'TwistGesture'}, {'type': 'SwipeGesture'}, {'type': 'Quick2FSwipe'}],
    'children': [canvas]}

with open(os.path.join(HERE, 'player_rig.prefab.json'), 'w') as f:
    json.dump({'objects': [rig]}, f, indent=1)
    f.write('\n')
