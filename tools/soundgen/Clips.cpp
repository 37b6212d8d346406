#include "Clips.h"

#include <algorithm>
#include <array>

namespace soundgen {
namespace {

double sq(double x) { return x * x; }

double rms(const Signal& s) {
  double sum = 0;
  for (double x : s) sum += x * x;
  return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// Layers are mixed by loudness, not by raw amplitude: a filtered noise and a tone of the
// same peak sound nothing alike, so each layer is brought to a known RMS first.
void mixAtRms(Signal& into, const Signal& layer, double targetRms) {
  const double r = rms(layer);
  if (r == 0) return;
  const double g = targetRms / r;
  for (std::size_t i = 0; i < into.size() && i < layer.size(); ++i) into[i] += g * layer[i];
}

// Noise smoothed below `hz`, scaled to swing between -1 and 1: a random control signal.
Signal smoothNoise(std::size_t n, Noise& rng, double hz) {
  Signal s(n);
  Biquad smooth;
  smooth.lowpass(hz, 0.7);
  double maxAbs = 0;
  for (double& x : s) {
    x = smooth.process(rng.white());
    maxAbs = std::max(maxAbs, std::abs(x));
  }
  if (maxAbs > 0) {
    for (double& x : s) x /= maxAbs;
  }
  return s;
}

// One sine partial with its own attack and exponential decay.
void addPartial(Signal& s, double start, double hz, double amp, double attack, double tau, double phase = 0) {
  const std::size_t first = framesFor(start);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = timeOf(i - first);
    const double env = attackDecay(t, attack, tau);
    if (t > attack && env < 1e-6) break;
    s[i] += amp * env * std::sin(kTwoPi * hz * t + phase);
  }
}

// A short band of noise: hammer hits, debris, the tick of a button.
void addNoiseBurst(Signal& s, Noise& rng, double start, double centreHz, double q, double amp, double attack,
                   double tau) {
  Biquad band;
  band.bandpass(centreHz, q);
  const std::size_t first = framesFor(start);
  for (std::size_t i = first; i < s.size(); ++i) {
    const double t = timeOf(i - first);
    const double env = attackDecay(t, attack, tau);
    if (t > attack && env < 1e-6) break;
    s[i] += amp * env * band.process(rng.white());
  }
}

// Bright two-note chime, the second note a fourth above the first.
Signal coin() {
  Signal s(framesFor(0.35));
  auto chime = [&](double start, double hz, double amp, double tau) {
    addPartial(s, start, hz, amp, 0.0015, tau);
    addPartial(s, start, 2 * hz, 0.30 * amp, 0.0015, tau * 0.5);
    addPartial(s, start, 3 * hz, 0.12 * amp, 0.0015, tau * 0.3);
    addPartial(s, start, 4.2 * hz, 0.05 * amp, 0.0010, 0.015);  // the metallic glint of the strike
  };
  chime(0.000, 987.77, 0.75, 0.05);   // B5
  chime(0.075, 1318.51, 1.00, 0.10);  // E6
  finishOneShot(s, 0.001, 0.04, 0.70);
  return s;
}

// A low thump, a burst of noise that darkens as it dies, metal partials and bits of
// debris settling.
Signal crash() {
  const double length = 0.8;
  Signal s(framesFor(length));
  Noise rng(0xC0FFEE01);

  double phase = 0;
  Biquad body;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double thumpHz = 42 + 80 * std::exp(-t / 0.05);
    s[i] += 1.0 * attackDecay(t, 0.002, 0.12) * std::sin(phase);
    phase += kTwoPi * thumpHz / kSampleRate;

    body.lowpass(450 + 7500 * std::exp(-t / 0.07), 0.8);
    s[i] += 1.3 * attackDecay(t, 0.001, 0.15) * body.process(rng.white());
  }

  for (double hz : {612.0, 1187.0, 1733.0, 2459.0, 3361.0, 4270.0}) {
    addPartial(s, 0.004, hz, rng.range(0.04, 0.10), 0.001, rng.range(0.03, 0.09), rng.range(0, kTwoPi));
  }
  for (int j = 0; j < 11; ++j) {
    const double start = rng.range(0.06, 0.48);
    const double amp = rng.range(0.25, 0.6) * std::exp(-start / 0.22);
    addNoiseBurst(s, rng, start, rng.range(1800, 5200), 2.5, amp, 0.0008, rng.range(0.006, 0.02));
  }

  for (double& x : s) x = std::tanh(1.6 * x);  // the impact gets its weight from a little saturation
  finishOneShot(s, 0.001, 0.15, 0.90);
  return s;
}

// Tyre squeal: a wavering tone sliding down, with the hiss and rumble of rubber on road.
Signal brake() {
  const double length = 0.6;
  const std::size_t n = framesFor(length);
  Noise rng(0xB4AE0002);

  // Slow random controls make the squeal waver and flutter like real rubber.
  const Signal waver = smoothNoise(n, rng, 12);
  const Signal flutter = smoothNoise(n, rng, 30);

  Signal tone(n), hiss(n), rumble(n);
  Biquad hissBand, hissSoft, rumbleLow;
  hissBand.bandpass(2600, 1.2);
  hissSoft.lowpass(7000, 0.7);
  rumbleLow.lowpass(220, 0.7);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    const double hz = (1320 - 240 * t / length) * (1 + 0.022 * waver[i] + 0.006 * std::sin(kTwoPi * 9 * t));
    tone[i] = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase) + 0.04 * std::sin(4 * phase);
    tone[i] *= 0.85 + 0.15 * flutter[i];
    phase = std::fmod(phase + kTwoPi * hz / kSampleRate, kTwoPi);
    hiss[i] = hissSoft.process(hissBand.process(rng.white()));
    rumble[i] = rumbleLow.process(rng.white());
  }

  Signal s(n);
  mixAtRms(s, tone, 0.30);
  mixAtRms(s, hiss, 0.07);
  mixAtRms(s, rumble, 0.06);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    s[i] *= riseCos(t, 0.045) * (1 - riseCos(t - (length - 0.22), 0.22));
  }
  finishOneShot(s, 0.002, 0.03, 0.80);
  return s;
}

// Brassy voice: sawtooth-like harmonics under a soft low-pass, the way a muted trumpet
// section sounds in a cartoon fanfare.
void addBrass(Signal& s, double start, double length, double hz, double amp, double vibratoFrom,
              const std::function<double(double)>& shape) {
  addHarmonics(
      s, start, length,
      [=](double t) { return hz * (1 + 0.0045 * std::sin(kTwoPi * 5.5 * t) * riseCos(t - vibratoFrom, 0.25)); },
      [](int k, double f) { return (1.0 / k) / (1 + sq(f / 2400)); }, [=](double t) { return amp * shape(t); });
}

// Rising arpeggio into a held major chord, with a glockenspiel doubling for sparkle.
Signal win() {
  const double length = 1.6;
  Signal s(framesFor(length));
  const std::array<double, 3> arpeggio{523.25, 659.25, 783.99};  // C5 E5 G5
  const double step = 0.11;
  for (std::size_t j = 0; j < arpeggio.size(); ++j) {
    const double start = step * static_cast<double>(j);
    addBrass(s, start, length - start, arpeggio[j], 0.55, 10, [](double t) {
      return riseCos(t, 0.010) * (0.5 + 0.5 * std::exp(-t / 0.05)) * std::exp(-t / 0.30) * (1 - riseCos(t - 0.45, 0.2));
    });
    addPartial(s, start, 4 * arpeggio[j], 0.20, 0.001, 0.12);
    addPartial(s, start, 4 * 2.756 * arpeggio[j], 0.04, 0.001, 0.04);
  }

  const double chordAt = step * 3;
  const double hold = length - chordAt;
  auto chordShape = [hold](double t) {
    return riseCos(t, 0.018) * (0.7 + 0.3 * std::exp(-t / 0.08)) * std::exp(-t / 1.4) *
           (1 - riseCos(t - (hold - 0.55), 0.55));
  };
  addBrass(s, chordAt, hold, 1046.50, 0.65, 0.2, chordShape);  // C6 on top, loudest
  addBrass(s, chordAt, hold, 783.99, 0.40, 0.2, chordShape);
  addBrass(s, chordAt, hold, 659.25, 0.35, 0.2, chordShape);
  addBrass(s, chordAt, hold, 523.25, 0.40, 0.2, chordShape);
  addBrass(s, chordAt, hold, 261.63, 0.30, 0.2, chordShape);  // C4 for body
  addPartial(s, chordAt, 4186.0, 0.18, 0.001, 0.35);
  addPartial(s, chordAt + 0.09, 3135.96, 0.10, 0.001, 0.25);
  addPartial(s, chordAt + 0.18, 5274.04, 0.07, 0.001, 0.20);

  finishOneShot(s, 0.002, 0.06, 0.85);
  return s;
}

// A tiny wooden tick: a short pitched blip with a breath of high noise on top.
Signal click() {
  Signal s(framesFor(0.08));
  Noise rng(0xC11C0005);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = timeOf(i);
    const double hz = 1250 + 700 * std::exp(-t / 0.008);
    s[i] += attackDecay(t, 0.0006, 0.012) * (std::sin(phase) + 0.25 * std::sin(2 * phase));
    phase += kTwoPi * hz / kSampleRate;
  }
  addNoiseBurst(s, rng, 0, 4500, 0.9, 0.6, 0.0003, 0.0025);
  finishOneShot(s, 0.0005, 0.02, 0.60);
  return s;
}

// Electric car horn: two diaphragms a third apart, each a buzzy pulse wave shaped by the
// horn's bell resonance. Smaller horns sound higher and brighter.
Signal horn(double length, double low, double high, double formant, double duty, std::uint64_t seed) {
  Signal s(framesFor(length));
  Noise rng(seed);
  auto weight = [=](int k, double f) {
    const double pulse = std::sin(std::numbers::pi * k * duty) / k;
    const double bell = 1 + 1.8 / (1 + sq((f - formant) / (0.35 * formant)));
    return pulse * bell / (1 + sq(f / 5000));
  };
  auto envelope = [=](double t) {
    return riseCos(t, 0.012) * (1 - riseCos(t - (length - 0.06), 0.06)) * (1 + 0.04 * std::sin(kTwoPi * 31 * t));
  };
  for (const auto& voice : {std::pair{low, 1.0}, std::pair{high, 0.85}}) {
    // Named copies, not a structured binding: clang 14 cannot capture one in a lambda.
    const double hz = voice.first, amp = voice.second;
    const double detune = 1 + rng.range(-0.003, 0.003);
    addHarmonics(
        s, 0, length, [=](double t) { return hz * detune * (1 - 0.03 * std::exp(-t / 0.015)); }, weight,
        [=](double t) { return amp * envelope(t); }, rng.range(0, kTwoPi));
  }
  finishOneShot(s, 0.001, 0.02, 0.70);
  return s;
}

Signal horn1() { return horn(0.40, 466.16, 587.33, 2800, 0.30, 0x4041); }
Signal horn2() { return horn(0.50, 369.99, 466.16, 2200, 0.35, 0x4042); }
Signal horn3() { return horn(0.60, 233.08, 293.66, 1500, 0.40, 0x4043); }

// Two-tone air horn, high then low. Each tone is two reeds slightly apart, and the
// pitch rises into place as the air pressure builds.
Signal trainHorn() {
  const double length = 1.5;
  Signal s(framesFor(length));
  Noise rng(0x7A14E006);
  auto tone = [&](double start, double toneLength, double hz) {
    for (double detune : {-0.0035, 0.003}) {
      addHarmonics(
          s, start, toneLength,
          [=](double t) {
            return hz * (1 + detune) * (0.9 + 0.1 * riseCos(t, 0.09)) *
                   (1 - 0.015 * riseCos(t - (toneLength - 0.15), 0.15));
          },
          [](int k, double f) {
            return std::pow(k, -0.9) * (1 + 0.8 / (1 + sq((f - 1100) / 500))) / (1 + sq(f / 3500));
          },
          [=](double t) { return riseCos(t, 0.07) * (1 - riseCos(t - (toneLength - 0.18), 0.18)); },
          rng.range(0, kTwoPi));
    }
  };
  tone(0.00, 0.74, 392.00);  // G4
  tone(0.70, 0.80, 311.13);  // D#4

  Signal breath(s.size());
  Biquad band, soft;
  band.bandpass(1400, 0.8);
  soft.lowpass(5000, 0.7);
  for (std::size_t i = 0; i < breath.size(); ++i) {
    const double t = timeOf(i);
    // Each tone starts with a puff of air before the reeds settle.
    double gust = 1 + 2.5 * std::exp(-t / 0.06);
    if (t > 0.70) gust += 2.5 * std::exp(-(t - 0.70) / 0.06);
    breath[i] =
        gust * soft.process(band.process(rng.white())) * riseCos(t, 0.03) * (1 - riseCos(t - (length - 0.2), 0.2));
  }
  mixAtRms(s, breath, 0.15 * rms(s));
  finishOneShot(s, 0.002, 0.05, 0.80);
  return s;
}

// Two dings a second from a small gong bell. The strikes repeat with the loop and each
// ring is folded back onto the start, so the loop holds the tail of the ding before it.
Signal crossingBell() {
  const std::size_t period = framesFor(1.0);
  Signal s(period + framesFor(3.0));
  Noise rng(0xBE110007);
  struct Partial {
    double ratio, amp, tau;
  };
  // Ratios of a struck bar, which read as "bell" without the gloom of a church bell.
  constexpr std::array<Partial, 5> partials{{
      {1.000, 1.00, 0.42},
      {2.000, 0.18, 0.22},
      {2.756, 0.45, 0.16},
      {5.404, 0.18, 0.06},
      {8.933, 0.06, 0.03},
  }};
  const double f0 = 1175;
  for (auto [at, velocity] : {std::pair{0.01, 1.0}, std::pair{0.51, 0.88}}) {
    for (const auto& p : partials) addPartial(s, at, f0 * p.ratio, velocity * p.amp, 0.0008, p.tau);
    addNoiseBurst(s, rng, at, 5200, 1.0, 0.35 * velocity, 0.0003, 0.002);
  }
  foldInto(s, period);
  finishLoop(s, 0.60, 0.0, 0.01);
  return s;
}

// Twin propeller engines with a jet's rush of air. Every frequency and modulation is a
// whole number of cycles in the three seconds, so the loop repeats exactly.
Signal aircraft() {
  const double length = 3.0;
  const double cycle = 1.0 / length;  // the loop's own frequency
  const std::size_t n = framesFor(length);
  Noise rng(0xA1C0008);

  // The two engines turn at 216 and 220 cycles per loop: their 4 Hz-ish beat is the
  // throb of a twin.
  Signal drone(n);
  for (double cyclesPerLoop : {216.0, 220.0}) {
    const double hz = cyclesPerLoop * cycle;
    const double offset = rng.range(0, kTwoPi);
    std::array<double, 48> weight{};
    for (std::size_t k = 1; k < weight.size(); ++k) {
      weight[k] = std::pow(static_cast<double>(k), -1.2) / (1 + sq(k * hz / 900)) * bandLimit(k * hz);
    }
    for (std::size_t i = 0; i < n; ++i) {
      const double t = timeOf(i);
      const double ph = kTwoPi * hz * t + 0.8 * std::sin(kTwoPi * cycle * t) + offset;
      double sum = 0;
      for (std::size_t k = 1; k < weight.size(); ++k) sum += weight[k] * std::sin(static_cast<double>(k) * ph);
      drone[i] += sum;
    }
  }

  Signal air(n);
  for (double& x : air) x = rng.white();
  Biquad airLow, airLow2;
  processCircular(air, [&](std::size_t i, double x) {
    const double t = timeOf(i);
    const double cutoff = 750 + 300 * std::sin(kTwoPi * cycle * t);
    airLow.lowpass(cutoff, 0.6);
    airLow2.lowpass(cutoff * 1.8, 0.6);
    // The blades chop the air at the engine's rate.
    return airLow2.process(airLow.process(x)) * (1 + 0.25 * std::sin(kTwoPi * 216 * cycle * t));
  });

  Signal whine(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = timeOf(i);
    whine[i] = std::sin(kTwoPi * 8400 * cycle * t + 3 * std::sin(kTwoPi * 2 * cycle * t));
  }

  Signal s(n);
  mixAtRms(s, drone, 0.20);
  mixAtRms(s, air, 0.13);
  mixAtRms(s, whine, 0.008);
  for (std::size_t i = 0; i < n; ++i) s[i] *= 1 + 0.12 * std::sin(kTwoPi * cycle * timeOf(i) + 1);
  finishLoop(s, 0.50);
  return s;
}

// A four-cylinder at a calm cruise: one exhaust pulse per firing, each a little uneven,
// through the exhaust's resonance. The loop holds a whole number of firings.
Signal engine() {
  const std::size_t n = framesFor(1.0);
  const int firings = 56;  // per second: about 1700 rpm
  Noise rng(0xE6E0009);

  Signal pulses(n);
  const double width = 0.003 * kSampleRate;
  for (int j = 0; j < firings; ++j) {
    const double centre = (j + 0.035 * rng.white()) * static_cast<double>(n) / firings;
    const double amp = 1 + 0.12 * rng.white();
    const auto lo = static_cast<long>(std::floor(centre - width / 2));
    const auto hi = static_cast<long>(std::ceil(centre + width / 2));
    for (long m = lo; m <= hi; ++m) {
      const double x = (static_cast<double>(m) - centre) / width;
      if (std::abs(x) >= 0.5) continue;
      const auto idx =
          static_cast<std::size_t>((m % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n));
      pulses[idx] += amp * sq(std::cos(std::numbers::pi * x));
    }
  }

  // The exhaust's low resonance is the hum; the growl around 400 Hz is what a phone's
  // small speaker can actually play, so it gets a layer of its own.
  Signal body = pulses, throat = pulses, growl = pulses;
  Biquad low, low2, res, mid, midSoft;
  low.lowpass(650, 0.8);
  low2.lowpass(1200, 0.7);
  res.bandpass(115, 1.6);
  mid.bandpass(380, 1.2);
  midSoft.lowpass(1500, 0.7);
  processCircular(body, [&](std::size_t, double x) { return low2.process(low.process(x)); });
  processCircular(throat, [&](std::size_t, double x) { return res.process(x); });
  processCircular(growl, [&](std::size_t, double x) { return midSoft.process(mid.process(x)); });

  Signal rumble(n), clatter(n);
  for (std::size_t i = 0; i < n; ++i) rumble[i] = std::sin(kTwoPi * 28 * timeOf(i));  // half the firing rate
  for (double& x : clatter) x = rng.white();
  Biquad band, bandSoft;
  band.bandpass(1800, 0.7);
  bandSoft.lowpass(4000, 0.7);
  processCircular(clatter, [&](std::size_t i, double x) {
    return bandSoft.process(band.process(x)) * (0.5 + 0.5 * std::cos(kTwoPi * firings * timeOf(i)));
  });

  Signal s(n);
  mixAtRms(s, body, 0.18);
  mixAtRms(s, throat, 0.10);
  mixAtRms(s, growl, 0.09);
  mixAtRms(s, rumble, 0.05);
  mixAtRms(s, clatter, 0.012);
  finishLoop(s, 0.50);
  return s;
}

constexpr std::array kRecipes{
    Recipe{"coin", false, coin},           Recipe{"crash", false, crash},
    Recipe{"brake", false, brake},         Recipe{"win", false, win},
    Recipe{"click", false, click},         Recipe{"horn1", false, horn1},
    Recipe{"horn2", false, horn2},         Recipe{"horn3", false, horn3},
    Recipe{"trainhorn", false, trainHorn}, Recipe{"crossingbell", true, crossingBell},
    Recipe{"aircraft", true, aircraft},    Recipe{"engine", true, engine},
};

}  // namespace

std::span<const Recipe> recipes() { return kRecipes; }

}  // namespace soundgen
