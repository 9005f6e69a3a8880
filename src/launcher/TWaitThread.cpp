#include "launcher/TWaitThread.h"

#include <utility>

namespace tulve {

TWaitThread::TWaitThread(ProcessHandle process) : m_process(std::move(process)) {}

TWaitThread::~TWaitThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

void TWaitThread::SetOnTerminate(std::function<void()> event, PostToMainThread post)
{
    m_event = std::move(event);
    m_post = std::move(post);
}

void TWaitThread::Start()
{
    // A thread that frees itself may be gone before a member could be
    // detached, so it never becomes one.
    if (m_freeOnTerminate)
        std::thread([this] { Run(); }).detach();
    else
        m_thread = std::thread([this] { Run(); });
}

void TWaitThread::Execute()
{
    m_process.Wait();
}

void TWaitThread::Run()
{
    Execute();
    if (m_event && m_post) {
        try {
            m_post(std::move(m_event));
        } catch (...) {
            // Nobody on this thread could be told; the event is dropped.
        }
    }
    if (m_freeOnTerminate)
        delete this;
}

} // namespace tulve
