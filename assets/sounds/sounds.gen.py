#!/usr/bin/env python3
# Writes the game's sound recipes (python3 assets/sounds/sounds.gen.py): every stage sound, each
# weapon's fire, aim-in, zoom-in, zoom-out, bolt and reload, and the 32 s background music.
# Edit the sounds here, not in the JSON. Recipes are rendered by engine/audio's Synth at load.
import json, os

HERE = os.path.dirname(os.path.abspath(__file__))


def env(a=0.002, d=0.05, s=0.0, r=0.05):
    return {'attack': a, 'decay': d, 'sustain': s, 'release': r}


def layer(osc, **k):
    o = {'oscillator': osc}
    o.update(k)
    return o


def lp(c):
    return {'type': 'lowpass', 'cutoff': c}


def hp(c):
    return {'type': 'highpass', 'cutoff': c}


def noise_burst(dur, gain, cut, seed, start=0.0, rel=0.2, kind=lp):
    return layer('noise', duration=dur, gain=gain, seed=seed, start=start, envelope=env(0.001, dur, 0.3, rel),
                 filter=kind(cut))


def thump(f0, f1, dur, gain, start=0.0):
    return layer('sine', frequency=f0, sweepTo=f1, duration=dur, gain=gain, start=start,
                 envelope=env(0.001, dur, 0.4, dur * 2))


def tone(osc, f, dur, gain, start=0.0, to=None, e=None, filt=None):
    o = layer(osc, frequency=f, duration=dur, gain=gain, start=start, envelope=e or env(0.005, dur * 0.5, 0.5, 0.08))
    if to:
        o['sweepTo'] = to
    if filt:
        o['filter'] = filt
    return o


def arp(osc, notes, step, gain, start=0.0, filt=None, e=None):
    o = layer(osc, notes=notes, step=step, duration=step * 0.8, gain=gain, start=start,
              envelope=e or env(0.004, step * 0.5, 0.4, 0.08))
    if filt:
        o['filter'] = filt
    return o


def click(seed, cut=6000, gain=0.6, start=0.0):
    return layer('noise', duration=0.006, gain=gain, seed=seed, start=start, envelope=env(0.0005, 0.006, 0.0, 0.02),
                 filter=hp(cut))


SOUNDS = {
    # --- stage and HUD -----------------------------------------------------------------------------
    'body_hit': {'gain': 0.8, 'layers': [thump(180, 60, 0.06, 0.9), noise_burst(0.03, 0.5, 1800, 11, rel=0.08)]},
    'male_screams': {'gain': 0.6, 'layers': [
        layer('saw', frequency=420, sweepTo=230, duration=0.55, gain=0.5, envelope=env(0.03, 0.2, 0.7, 0.25),
              filter=lp(1800)),
        layer('square', frequency=436, sweepTo=238, duration=0.55, gain=0.25, envelope=env(0.03, 0.2, 0.6, 0.25),
              filter=lp(1200)),
        noise_burst(0.4, 0.15, 2500, 12, rel=0.3)]},
    'explosion_nodelay': {'gain': 0.95, 'layers': [
        thump(90, 28, 0.35, 1.0), noise_burst(0.25, 0.9, 900, 21, rel=0.9),
        noise_burst(0.08, 0.5, 4000, 22, rel=0.25), noise_burst(0.5, 0.25, 300, 23, start=0.1, rel=1.0)]},
    'box_hit': {'gain': 0.8, 'layers': [thump(240, 120, 0.05, 0.7), noise_burst(0.02, 0.6, 2600, 31, rel=0.06),
                                        tone('triangle', 330, 0.05, 0.3, e=env(0.001, 0.05, 0.0, 0.1))]},
    'box_destroy': {'gain': 0.9, 'layers': [
        thump(160, 50, 0.15, 0.9), noise_burst(0.15, 0.7, 2200, 32, rel=0.4),
        click(33, 3000, 0.5, 0.05), click(34, 3000, 0.4, 0.11), click(35, 2500, 0.35, 0.19)]},
    'head_shot': {'gain': 0.7, 'layers': [
        thump(300, 90, 0.04, 0.6), arp('square', [880, 1175, 1568], 0.06, 0.35, start=0.03, filt=lp(5000))]},
    'last_shot': {'gain': 0.8, 'layers': [
        noise_burst(0.03, 0.9, 5000, 41, rel=0.5), thump(140, 40, 0.12, 0.9),
        layer('sine', frequency=1200, sweepTo=300, duration=0.9, gain=0.2, start=0.05,
              envelope=env(0.05, 0.4, 0.4, 0.4))]},
    'progress_bar': {'gain': 0.5, 'layers': [arp('triangle', [660, 990], 0.05, 0.6)]},
    'stage_start': {'gain': 0.6, 'layers': [arp('square', [523, 659, 784, 1047], 0.09, 0.45, filt=lp(4000)),
                                            arp('triangle', [262, 330, 392, 523], 0.09, 0.4)]},
    'stage_start_bonus': {'gain': 0.6, 'layers': [
        arp('square', [784, 988, 1175, 1568, 1175, 1568], 0.07, 0.4, filt=lp(5000)),
        arp('triangle', [392, 494, 587, 784, 587, 784], 0.07, 0.4)]},
    'stage_success': {'gain': 0.6, 'layers': [
        arp('square', [523, 659, 784, 1047, 0, 988, 1047], 0.12, 0.4, filt=lp(4500)),
        arp('triangle', [262, 330, 392, 523, 0, 494, 523], 0.12, 0.45),
        tone('triangle', 131, 0.9, 0.3, e=env(0.02, 0.3, 0.5, 0.4))]},
    'stage_failed': {'gain': 0.6, 'layers': [
        arp('saw', [392, 370, 349, 262], 0.22, 0.35, filt=lp(1500)),
        arp('triangle', [196, 185, 175, 131], 0.22, 0.4)]},
    'play_button': {'gain': 0.6, 'layers': [tone('square', 880, 0.05, 0.4, to=1320, filt=lp(5000)), click(51)]},
    'button_success': {'gain': 0.5, 'layers': [arp('triangle', [988, 1319], 0.05, 0.6), click(52, gain=0.3)]},
    'button_failed': {'gain': 0.5, 'layers': [arp('square', [330, 247], 0.08, 0.4, filt=lp(1500))]},
    'popup_open': {'gain': 0.5, 'layers': [tone('sine', 500, 0.12, 0.6, to=900, e=env(0.005, 0.1, 0.2, 0.06))]},
    'reward': {'gain': 0.6, 'layers': [arp('triangle', [1047, 1319, 1568, 2093], 0.06, 0.5),
                                       arp('sine', [2093, 2637], 0.08, 0.25, start=0.25)]},
    'buy_failed': {'gain': 0.5, 'layers': [tone('square', 180, 0.18, 0.4, filt=lp(900)),
                                           tone('square', 150, 0.2, 0.4, start=0.2, filt=lp(900))]},
    'coin_effect': {'gain': 0.55, 'layers': [arp('square', [1976, 2637], 0.05, 0.3, filt=lp(7000)),
                                      arp('sine', [1976, 2637], 0.05, 0.4, start=0.12)]},
    'gauge_fill_long': {'gain': 0.4, 'length': 2.0, 'layers': [
        layer('triangle', frequency=300, sweepTo=1200, duration=2.0, gain=0.5, envelope=env(0.05, 0.1, 0.8, 0.05))]},
    'gauge_complete': {'gain': 0.6, 'layers': [arp('triangle', [784, 988, 1175, 1568], 0.07, 0.5),
                                               tone('sine', 1568, 0.4, 0.3, start=0.28)]},
    'spin': {'gain': 0.5, 'layers': [click(61, 3000, 0.6, t * 0.08) for t in range(8)]},
    'roulette_spin': {'gain': 0.45, 'loop': True, 'length': 0.4, 'layers': [
        click(62, 3500, 0.6, 0.0), click(63, 3500, 0.5, 0.1), click(64, 3500, 0.6, 0.2), click(65, 3500, 0.5, 0.3)]},
    'roulette_hit': {'gain': 0.6, 'layers': [thump(400, 200, 0.05, 0.6),
                                             arp('square', [1319, 1760], 0.06, 0.3, filt=lp(6000))]},
    'fever_start': {'gain': 0.6, 'layers': [
        layer('saw', frequency=220, sweepTo=880, duration=0.5, gain=0.35, envelope=env(0.01, 0.3, 0.6, 0.2),
              filter=lp(3000)),
        arp('square', [880, 1109, 1319, 1760], 0.08, 0.3, start=0.35, filt=lp(5000))]},
    'fever_loop': {'gain': 0.35, 'loop': True, 'length': 2.0, 'layers': [
        arp('triangle', [440, 554, 659, 880, 659, 554, 440, 554], 0.25, 0.4),
        layer('sine', notes=[110, 0, 110, 0, 110, 0, 110, 0], step=0.25, duration=0.1, gain=0.5, sweepTo=0.6,
              envelope=env(0.001, 0.1, 0.0, 0.05))]},
}

# --- weapons --------------------------------------------------------------------------------------
# name: (fire body Hz, fire length s, crack cut-off Hz, kind)
WEAPONS = {
    'halvern': (150, 0.07, 3500, 'sniper'), 'corvane': (130, 0.08, 3200, 'sniper'), 'vessaro': (110, 0.09, 3000, 'sniper'),
    'brakkon': (85, 0.12, 2600, 'sniper'), 'raskel': (190, 0.04, 4200, 'rifle'), 'tessit': (210, 0.035, 4800, 'rifle'),
    'ombrel': (170, 0.05, 3800, 'pistol'), 'nimbet': (240, 0.03, 5200, 'pistol'),
    'whirlan': (260, 0.025, 5500, 'minigun'), 'thundrel': (70, 0.25, 1200, 'rocket'),
}
for i, (name, (hz, length, cut, kind)) in enumerate(WEAPONS.items()):
    seed = 100 + i * 10
    fire = [noise_burst(length * 0.4, 0.9, cut, seed, rel=length * 4), thump(hz, hz * 0.3, length, 0.9),
            noise_burst(length, 0.25, 600, seed + 1, start=0.02, rel=length * 8)]
    if kind == 'rocket':
        fire.append(layer('noise', duration=0.8, gain=0.35, seed=seed + 2, start=0.05,
                          envelope=env(0.05, 0.3, 0.5, 0.5), filter=lp(2000)))
    SOUNDS[f'weapon_{name}_fire'] = {'gain': 0.9, 'layers': fire}
    bolt = [click(seed + 3, 2500, 0.7), thump(600, 300, 0.02, 0.3), click(seed + 4, 2000, 0.6, 0.18),
            thump(500, 250, 0.02, 0.3, start=0.18)]
    if kind in ('pistol', 'rifle', 'minigun'):
        bolt = bolt[:2]
    SOUNDS[f'weapon_{name}_bolt'] = {'gain': 0.6, 'layers': bolt}
    SOUNDS[f'weapon_{name}_reload'] = {'gain': 0.6, 'layers': [
        click(seed + 5, 1800, 0.6), thump(300, 150, 0.03, 0.3, start=0.02),
        click(seed + 6, 2200, 0.7, 0.45), click(seed + 7, 2600, 0.6, 0.62), thump(450, 220, 0.03, 0.4, start=0.62)]}
    SOUNDS[f'weapon_{name}_aimin'] = {'gain': 0.4, 'layers': [
        noise_burst(0.12, 0.3, 1200, seed + 8, rel=0.1), click(seed + 9, 3000, 0.3, 0.1)]}
    SOUNDS[f'weapon_{name}_zoomin'] = {'gain': 0.35, 'layers': [
        layer('sine', frequency=700, sweepTo=1100, duration=0.12, gain=0.3, envelope=env(0.005, 0.1, 0.3, 0.05)),
        click(seed + 10, 4000, 0.3, 0.12)]}
    SOUNDS[f'weapon_{name}_zoomout'] = {'gain': 0.35, 'layers': [
        layer('sine', frequency=1100, sweepTo=650, duration=0.12, gain=0.3, envelope=env(0.005, 0.1, 0.3, 0.05)),
        click(seed + 11, 3500, 0.3, 0.0)]}

# --- music ----------------------------------------------------------------------------------------
# 32 s at 120 beats a minute: 16 bars, A minor. Two eight-bar halves with different chords and
# melodies, so the loop is long enough not to tire; the drums thin out in the second half.
BEAT = 0.5
NOTE = {'A2': 110.0, 'C3': 130.81, 'D3': 146.83, 'E3': 164.81, 'F2': 87.31, 'G2': 98.0, 'C2': 65.41, 'E2': 82.41,
        'D2': 73.42, 'A3': 220.0, 'B3': 246.94, 'C4': 261.63, 'D4': 293.66, 'E4': 329.63, 'F4': 349.23, 'G4': 392.0,
        'A4': 440.0, 'B4': 493.88, 'C5': 523.25, 'D5': 587.33, 'E5': 659.25, 'G3': 196.0, 'F3': 174.61}
CHORDS_A = [('A2', ['A3', 'C4', 'E4']), ('F2', ['F3', 'A3', 'C4']), ('C2', ['C4', 'E4', 'G4']),
            ('G2', ['G3', 'B3', 'D4'])] * 2
CHORDS_B = [('D2', ['D4', 'F4', 'A4']), ('A2', ['A3', 'C4', 'E4']), ('E2', ['E3', 'G3', 'B3']),
            ('A2', ['A3', 'C4', 'E4']), ('F2', ['F3', 'A3', 'C4']), ('G2', ['G3', 'B3', 'D4']),
            ('E2', ['E3', 'G3', 'B3']), ('E2', ['E3', 'G3', 'B3'])]
CHORDS = CHORDS_A + CHORDS_B
bass = []
for root, _ in CHORDS:
    r = NOTE[root]
    bass += [r, 0, r, r * 1.5, r, 0, r * 2, r * 1.5]  # eighths
pad = [[], [], []]
for _, triad in CHORDS:
    for k in range(3):
        pad[k] += [NOTE[triad[k]], 0, 0, 0]  # one long note a bar, in quarter steps
MEL_A = ['E5', 0, 'D5', 'C5', 'B4', 0, 'C5', 0, 'A4', 0, 'C5', 'D5', 'E5', 0, 0, 0,
         'E5', 0, 'G4', 'A4', 'B4', 0, 'D5', 'C5', 'B4', 0, 'A4', 0, 'G4', 0, 0, 0]
MEL_A2 = ['A4', 'C5', 'E5', 0, 'D5', 'C5', 'A4', 0, 'F4', 'A4', 'C5', 0, 'B4', 'A4', 'G4', 0,
          'E4', 'G4', 'C5', 0, 'B4', 'G4', 'E4', 0, 'D4', 'G4', 'B4', 'D5', 'C5', 'B4', 0, 0]
MEL_B = ['D5', 0, 0, 'F4', 'A4', 0, 'D5', 0, 'C5', 0, 'E5', 0, 'C5', 'A4', 0, 0,
         'B4', 0, 'G4', 'B4', 'E5', 0, 'D5', 0, 'C5', 'B4', 'A4', 0, 'E4', 0, 0, 0,
         'F4', 'A4', 'C5', 0, 'A4', 'C5', 'F4', 0, 'G4', 'B4', 'D5', 0, 'B4', 'G4', 'D5', 0,
         'E5', 0, 'D5', 0, 'B4', 0, 'G4', 0, 'E4', 0, 'G4', 0, 'B4', 0, 0, 0]
melody = [NOTE[n] if n else 0 for n in MEL_A + MEL_A2 + MEL_B]  # eighths: 128 steps
kick, snare, hat = [], [], []
for bar in range(16):
    sparse = bar >= 12
    kick += [1, 0, 0, 0, 1, 0, 0, 0] if not sparse else [1, 0, 0, 0, 0, 0, 0, 0]
    snare += [0, 0, 1, 0, 0, 0, 1, 0] if not sparse or bar % 2 else [0, 0, 1, 0, 0, 0, 0, 0]
    hat += [0, 1, 0, 1, 0, 1, 0, 1] if bar < 8 else [1, 1, 1, 1, 1, 1, 1, 1]
E = BEAT / 2
SOUNDS['music_stage'] = {'gain': 0.5, 'loop': True, 'length': 32.0, 'layers': [
    layer('saw', notes=bass, step=E, duration=E * 0.7, gain=0.3, envelope=env(0.005, 0.12, 0.5, 0.06),
          filter=lp(500)),
    *[layer('triangle', notes=p, step=BEAT, duration=BEAT * 3.6, gain=0.14, envelope=env(0.15, 0.5, 0.7, 0.4),
            filter=lp(1800)) for p in pad],
    layer('square', notes=melody, step=E, duration=E * 0.8, gain=0.12, envelope=env(0.01, 0.1, 0.6, 0.1),
          filter=lp(2400)),
    layer('triangle', notes=melody, step=E, duration=E * 0.8, gain=0.16, envelope=env(0.01, 0.1, 0.6, 0.1)),
    layer('sine', notes=[55 if k else 0 for k in kick], step=E, duration=0.09, gain=0.55, sweepTo=0.5,
          envelope=env(0.001, 0.09, 0.0, 0.06)),
    layer('noise', notes=[1 if s else 0 for s in snare], step=E, duration=0.05, gain=0.16, seed=7,
          envelope=env(0.001, 0.05, 0.1, 0.08), filter=hp(1500)),
    layer('noise', notes=[1 if h else 0 for h in hat], step=E, duration=0.01, gain=0.07, seed=9,
          envelope=env(0.001, 0.01, 0.0, 0.03), filter=hp(6000)),
]}

if __name__ == '__main__':
    for name, recipe in SOUNDS.items():
        with open(os.path.join(HERE, name + '.sound.json'), 'w') as f:
            json.dump(recipe, f, indent=1)
            f.write('\n')
    print(len(SOUNDS), 'sounds')
