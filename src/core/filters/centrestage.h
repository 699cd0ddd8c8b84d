#ifndef TARDIVOX_CENTRESTAGE_H
#define TARDIVOX_CENTRESTAGE_H

#include <vector>

#include "core/filters/filterstage.h"
#include "core/filters/filtersettings.h"

typedef struct fftwf_plan_s *fftwf_plan;

// What is panned to the middle, found per frequency bin of a short-time Fourier transform:
// a bin whose left and right agree in level and phase is centre. Remove Centre keeps the
// rest (and the full mix below the bass frequency), Centre Only keeps the centre alone; the
// amount blends with the original. About 35 ms late at 44.1 kHz.
class CentreStage : public FilterStage
{
public:
    CentreStage(const FilterSettings &settings, int sampleRate);
    ~CentreStage() override;
    CentreStage(const CentreStage &) = delete;
    CentreStage &operator=(const CentreStage &) = delete;

    void process(float *stereo, int frames) override;
    int latencyFrames() const override { return m_size - m_hop; }

private:
    void transformFrame();
    float gainOf(int bin, float similarity) const;

    CentreMode m_mode;
    float m_amount;
    int m_bassBins;
    int m_size;
    int m_hop;
    int m_rover;
    std::vector<float> m_window;
    std::vector<float> m_inFifo[2], m_outFifo[2], m_accumulator[2];
    float *m_time = nullptr;
    float *m_spectrum[2] = {nullptr, nullptr}; // complex, interleaved
    fftwf_plan m_forward[2] = {nullptr, nullptr};
    fftwf_plan m_inverse[2] = {nullptr, nullptr};
    std::vector<float> m_timeOut[2];
};

#endif // TARDIVOX_CENTRESTAGE_H
