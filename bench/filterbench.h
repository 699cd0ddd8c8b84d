#ifndef TARDIVOX_FILTERBENCH_H
#define TARDIVOX_FILTERBENCH_H

// filter_chain_cpu: the whole filter chain (channels, centre removal, band) on a minute of
// stereo noise at 44.1 kHz in the blocks a sound card asks for; CPU per second of audio and
// the latency it adds.
void filterChainCpu(int runs);

#endif // TARDIVOX_FILTERBENCH_H
