#!/usr/bin/env python3
# Writes assets/prefabs/ui/control_buttons.prefab.json (python3 assets/prefabs/ui/control_buttons.gen.py):
# the control buttons, the pause panel and the settings panel on their own canvas. Edit here, not
# in the JSON. Positions are canvas units of the 1080 x 1920 reference.
import json, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
_next = [1]


def nid():
    _next[0] += 1
    return _next[0]


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), anchor_max=None, pivot=None):
    r = {'type': 'RectTransform', 'anchorMin': list(anchor), 'anchorMax': list(anchor_max or anchor),
         'anchoredPosition': list(pos), 'sizeDelta': list(size)}
    if pivot:
        r['pivot'] = list(pivot)
    return r


def node(name, comps, children=None, active=None, oid=None):
    o = {'id': oid or nid(), 'name': name, 'components': comps}
    if active is not None:
        o['active'] = active
    if children:
        o['children'] = children
    return o


def ref(o, component=None):
    r = {'ref': o['id']}
    if component:
        r['component'] = component
    return r


# Labels shown in the player's language (assets/text/localisation.csv); the rest are set by code
# or stay as written.
TEXT_KEYS = {'AIM': 's_ui_aim', 'PAUSED': 's_ui_pause', 'RESUME': 's_ui_resume', 'REPLAY': 's_ui_replay',
             'PRIVACY POLICY': 's_ui_privacy', 'Sound effects': 's_ui_sound', 'Music': 's_ui_music',
             'Vibration': 's_ui_vibration', 'SETTINGS': 's_ui_settings', 'BACK': 's_ui_back', 'ON': 's_ui_on',
             'OFF': 's_ui_off'}


def text(name, s, size, r, color=(1, 1, 1, 1), align='MiddleCenter', active=None):
    comps = [r, {'type': 'Text', 'text': s, 'fontSize': size, 'alignment': align, 'color': list(color),
                 'effect': 'Outline', 'effectColor': [0, 0, 0, 0.8], 'effectDistance': [2, -2],
                 'raycastTarget': False}]
    if s in TEXT_KEYS:
        comps.append({'type': 'TextLocaliserUI', 'key': TEXT_KEYS[s]})
    return node(name, comps, active=active)


def button(name, r, sprite='sprite:ui/button', label=None, label_size=44, color=(1, 1, 1, 1), children=None,
           active=None):
    o = node(name, [r, {'type': 'Image', 'sprite': sprite, 'imageType': 'Sliced' if sprite == 'sprite:ui/button'
                        else 'Simple', 'color': list(color)}], active=active)
    o['children'] = list(children or [])
    o['components'].append({'type': 'Button', 'targetGraphic': ref(o)})
    if label is not None:
        o['children'].append(text('Text', label, label_size, rect((0, 0), (0, 0), (0, 0), (1, 1))))
    if not o['children']:
        del o['children']
    return o


def touch_button(name, r, sprite, children=None, active=None):
    return node(name, [r, {'type': 'Image', 'sprite': sprite}, {'type': 'TouchButton'}], children, active=active)


# --- control buttons --------------------------------------------------------------------------
bolt_ring = node('BoltRing', [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                              {'type': 'Image', 'sprite': 'sprite:ui/bolt_ring', 'imageType': 'Filled',
                               'fillMethod': 'Radial360', 'fillOrigin': 2, 'fillClockwise': True, 'fillAmount': 0,
                               'raycastTarget': False}])
fire = touch_button('Fire', rect((1, 0), (-190, 230), (280, 280)), 'sprite:ui/fire', [bolt_ring])
aim = touch_button('Aim', rect((1, 0), (-190, 560), (230, 230)), 'sprite:ui/aim',
                   [text('Text', 'AIM', 40, rect((0.5, 0.5), (-175, 0), (120, 60)))])
out = button('Out', rect((1, 0), (-440, 560), (170, 170)), 'sprite:ui/zoom_out', label='OUT', label_size=34,
             active=False)
out['components'].append({'type': 'TouchButton'})
out['children'][0]['components'][0]['anchoredPosition'] = [0, -115]
out['children'][0]['components'][0]['anchorMin'] = [0.5, 0.5]
out['children'][0]['components'][0]['anchorMax'] = [0.5, 0.5]
out['children'][0]['components'][0]['sizeDelta'] = [260, 60]
zoom = button('Zoom', rect((1, 0), (-190, 880), (170, 170)), 'sprite:ui/zoom_in', label='ZOOM\nX2', label_size=34)
zoom['children'][0]['components'][0].update({'anchorMin': [0.5, 0.5], 'anchorMax': [0.5, 0.5],
                                             'anchoredPosition': [0, -125], 'sizeDelta': [260, 90]})
left = button('TurnLeft', rect((0, 0), (140, 420), (180, 180)), 'sprite:ui/turn_left')
right = button('TurnRight', rect((0, 0), (350, 420), (180, 180)), 'sprite:ui/turn_right')
controls = node('Controls', [rect((0, 0), (0, 0), (0, 0), (1, 1)), {'type': 'AboveBanner'}],
                [fire, aim, out, zoom, left, right])
pause_button = button('Pause', rect((1, 1), (-100, -330), (130, 130)), 'sprite:ui/pause')

# --- settings panel ---------------------------------------------------------------------------
SETTINGS = [('lookSensitivity', 'Look sensitivity', 'steps'), ('aimSensitivity', 'Aim sensitivity', 'steps'),
            ('invertVertical', 'Invert vertical', 'toggle'), ('zoomScaledAim', 'Aim scales with zoom', 'toggle'),
            ('aimMode', 'Aim button', 'toggle'), ('leftHanded', 'Left-handed layout', 'toggle'),
            ('lockAssistStrength', 'Lock assist', 'steps'), ('gaugeSpeed', 'Lock gauge speed', 'steps'),
            ('frameRateCap', 'Frame rate', 'toggle'), ('renderScale', 'Render scale', 'steps'),
            ('reduceMotion', 'Reduce motion', 'toggle'), ('safeColours', 'Safe colours', 'toggle'),
            ('largeText', 'Large text', 'toggle')]
rows = []
for i, (key, label, kind) in enumerate(SETTINGS):
    y = 640 - i * 100
    value = text('Value', '', 44, rect((0.5, 0.5), (200, 0), (220, 90)))
    kids = [text('Label', label, 42, rect((0.5, 0.5), (-190, 0), (520, 90)), align='MiddleLeft'), value]
    comp = {'type': 'SettingRow', 'key': key, 'valueText': ref(value, 'Text')}
    if kind == 'steps':
        minus = button('Minus', rect((0.5, 0.5), (60, 0), (90, 90)), label='-', label_size=56)
        plus = button('Plus', rect((0.5, 0.5), (340, 0), (90, 90)), label='+', label_size=56)
        kids += [minus, plus]
        comp.update({'minusButton': ref(minus, 'Button'), 'plusButton': ref(plus, 'Button')})
    else:
        flip = button('Change', rect((0.5, 0.5), (200, 0), (300, 96)), color=(1, 1, 1, 0.6))
        kids.insert(1, flip)
        comp['toggleButton'] = ref(flip, 'Button')
    rows.append(node(key, [rect((0.5, 0.5), (0, y), (900, 96)), comp], kids))
back = button('Back', rect((0.5, 0.5), (-220, -730), (400, 110)), label='BACK', label_size=48)
# The progress backup (BackupUI, game/screens): its button opens a panel over the settings.
backup_code = text('Code', '', 40, rect((0.5, 0.5), (0, 250), (800, 80)), color=(1, 0.9, 0.5, 1))
backup_message = text('Message', '', 40, rect((0.5, 0.5), (0, 60), (800, 260)))
backup_export = button('Export', rect((0.5, 0.5), (0, -160), (560, 120)), label='EXPORT', label_size=48)
backup_import = button('Import', rect((0.5, 0.5), (0, -310), (560, 120)), label='IMPORT', label_size=48)
backup_close = button('Close', rect((0.5, 0.5), (0, -470), (400, 110)), label='CLOSE', label_size=48)
backup_panel = node('Panel', [rect((0, 0), (0, 0), (0, 0), (1, 1)), {'type': 'Image', 'color': [0, 0, 0, 0.6]}], [
    node('Window', [rect((0.5, 0.5), (0, 0), (900, 1200)),
                    {'type': 'Image', 'sprite': 'sprite:ui/panel', 'imageType': 'Sliced'}],
         [text('Title', 'BACKUP', 72, rect((0.5, 0.5), (0, 480), (800, 110)), color=(1, 0.84, 0.3, 1)),
          backup_code, backup_message, backup_export, backup_import, backup_close])], active=False)
backup_title = backup_panel['children'][0]['children'][0]
backup_button = button('Backup', rect((0.5, 0.5), (220, -730), (400, 110)), label='BACKUP', label_size=48)
for o, key in ((backup_title, 's_ui_backup'), (backup_export['children'][0], 's_ui_backup_export'),
               (backup_import['children'][0], 's_ui_backup_import'), (backup_close['children'][0], 's_ui_close'),
               (backup_button['children'][0], 's_ui_backup')):
    o['components'].append({'type': 'TextLocaliserUI', 'key': key})
backup = node('Backup', [rect((0, 0), (0, 0), (0, 0), (1, 1))], [backup_panel])
backup['components'].append({'type': 'BackupUI', 'panel': ref(backup_panel), 'codeText': ref(backup_code, 'Text'),
                             'messageText': ref(backup_message, 'Text')})
for b, method in ((backup_export, 'OnClickExport'), (backup_import, 'OnClickImport'), (backup_close, 'Close')):
    b['components'][2]['onClick'] = [{'target': ref(backup), 'method': method}]
backup_button['components'][2]['onClick'] = [{'target': ref(backup), 'method': 'Open'}]
settings_window = node('Window', [rect((0.5, 0.5), (0, 0), (960, 1720)),
                                  {'type': 'Image', 'sprite': 'sprite:ui/panel', 'imageType': 'Sliced'}],
                       [text('Title', 'SETTINGS', 72, rect((0.5, 0.5), (0, 770), (800, 110)), color=(1, 0.84, 0.3, 1))]
                       + rows + [back, backup_button])
settings = node('SettingsPanel', [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                                  {'type': 'Image', 'color': [0, 0, 0, 0.55]},
                                  {'type': 'SettingsUI', 'backButton': ref(back, 'Button')}],
                [settings_window, backup], active=False)

# --- pause panel ------------------------------------------------------------------------------


def switch(name, label, y):
    on = text('On', 'ON', 48, rect((0.5, 0.5), (250, 0), (200, 90)), color=(0.5, 1, 0.55, 1))
    off = text('Off', 'OFF', 48, rect((0.5, 0.5), (250, 0), (200, 90)), color=(1, 0.45, 0.4, 1), active=False)
    b = button(name, rect((0.5, 0.5), (0, y), (760, 120)),
               children=[text('Label', label, 48, rect((0.5, 0.5), (-120, 0), (480, 90)), align='MiddleLeft'), on, off])
    return b, on, off


sound, sound_on, sound_off = switch('Sound', 'Sound effects', 470)
music, music_on, music_off = switch('Music', 'Music', 330)
haptic, haptic_on, haptic_off = switch('Vibration', 'Vibration', 190)
settings_button = button('Settings', rect((0.5, 0.5), (0, 30), (760, 120)), label='SETTINGS', label_size=48)
replay = button('Replay', rect((0.5, 0.5), (0, -110), (760, 120)), label='REPLAY', label_size=48)
privacy = button('PrivacyPolicy', rect((0.5, 0.5), (0, -250), (760, 120)), label='PRIVACY POLICY', label_size=44)
restore = button('RestorePurchases', rect((0.5, 0.5), (0, -390), (760, 120)), label='RESTORE PURCHASES', label_size=40)
resume = button('Resume', rect((0.5, 0.5), (0, -560), (520, 140)), label='RESUME', label_size=56,
                color=(0.6, 1, 0.65, 1))
# The resume button is the pause button again.
resume['components'][2]['onClick'] = [{'target': {'ref': 1}, 'method': 'OnPauseButtonClick'}]
version = text('Version', '', 36, rect((0.5, 0), (0, 40), (900, 60), pivot=(0.5, 0)), color=(1, 1, 1, 0.8))
pause_window = node('Window', [rect((0.5, 0.5), (0, 0), (880, 1400)),
                               {'type': 'Image', 'sprite': 'sprite:ui/panel', 'imageType': 'Sliced'}],
                    [text('Title', 'PAUSED', 84, rect((0.5, 0.5), (0, 610), (800, 120)), color=(1, 0.84, 0.3, 1)),
                     sound, music, haptic, settings_button, replay, privacy, restore, resume])
pause_panel = node('PausePanel', [rect((0, 0), (0, 0), (0, 0), (1, 1)), {'type': 'Image', 'color': [0, 0, 0, 0.6]}],
                   [pause_window, version], active=False)
pause_panel['components'].append({
    'type': 'PauseUI', 'soundOn': ref(sound_on), 'soundOff': ref(sound_off), 'musicOn': ref(music_on),
    'musicOff': ref(music_off), 'hapticOn': ref(haptic_on), 'hapticOff': ref(haptic_off),
    'versionText': ref(version, 'Text'), 'versionFormat': 'Version : ', 'soundButton': ref(sound, 'Button'),
    'musicButton': ref(music, 'Button'), 'hapticButton': ref(haptic, 'Button'),
    'restoreButton': ref(restore, 'Button'), 'privacyButton': ref(privacy, 'Button'),
    'replayButton': ref(replay, 'Button'), 'settingsButton': ref(settings_button, 'Button'),
    'settingsPanel': ref(settings)})

mission = node('MissionSign', [rect((0.5, 0.5), (0, 300), (800, 300)),
                               {'type': 'Image', 'sprite': 'sprite:ui/panel', 'imageType': 'Sliced'}],
               [text('Title', '', 56, rect((0.5, 0.5), (0, 70), (740, 90))),
                text('Desc', '', 40, rect((0.5, 0.5), (0, -50), (740, 140)))], active=False)
mission['components'].append({'type': 'MissionSignUI', 'title': ref(mission['children'][0], 'Text'),
                              'desc': ref(mission['children'][1], 'Text')})

root = node('ControlButtons', [
    {'type': 'Canvas', 'sortingOrder': 5},
    {'type': 'CanvasScaler', 'uiScaleMode': 'ScaleWithScreenSize', 'referenceResolution': [1080, 1920],
     'matchWidthOrHeight': 0.5}], [controls, pause_button, mission, pause_panel, settings], oid=1)
root['components'].append({
    'type': 'GameUIAnchor', 'zoomButton': ref(zoom, 'Button'), 'outButton': ref(out, 'Button'),
    'buttonLeft': ref(left, 'Button'), 'buttonRight': ref(right, 'Button'),
    'etcButtonFire': ref(fire, 'TouchButton'), 'etcButtonAim': ref(aim, 'TouchButton'),
    'etcButtonOut': ref(out, 'TouchButton'), 'pauseButton': ref(pause_button, 'Button'),
    'pausePanel': ref(pause_panel), 'controls': ref(controls, 'RectTransform')})
root['components'].append({'type': 'ControlBindings', 'anchor': {'ref': 1, 'component': 'GameUIAnchor'}})

if __name__ == '__main__':
    out_file = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, 'control_buttons.prefab.json')
    with open(out_file, 'w') as f:
        json.dump({'objects': [root]}, f, indent=1)
        f.write('\n')
