#pragma once

// Operations on the engine's intrusive doubly linked lists: a head and a tail sentinel
// of the node type embedded in the list object, nodes linked through `prev` and `next`
// (head.prev and tail.next are null). Each node kind has one global list that is the pool
// of free nodes: nodes are taken from its front and, when a list is emptied, spliced in
// order to its end; only the pool deletes nodes.
namespace IntrusiveList {

template <class Node>
void InitSentinels(Node& head, Node& tail)
{
    head.prev = nullptr;
    head.next = &tail;
    tail.prev = &head;
    tail.next = nullptr;
}

// Links node, which is in no list, right before `at`.
template <class Node>
void InsertBefore(Node* node, Node* at)
{
    node->prev = at->prev;
    node->next = at;
    at->prev->next = node;
    at->prev = node;
}

// Joins the node's neighbours and clears its links.
template <class Node>
void Unlink(Node* node)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

// The pool's first node, unlinked; a new node when the pool is empty.
template <class Node>
Node* TakeFirst(Node& poolHead, Node& poolTail)
{
    Node* node = poolHead.next;
    if (node == nullptr || node == &poolTail) {
        node = new Node;
        node->prev = nullptr;
        node->next = nullptr;
        return node;
    }
    Unlink(node);
    return node;
}

// Moves every node between head and tail, in order, before poolTail; the list becomes
// empty.
template <class Node>
void SpliceToEnd(Node& head, Node& tail, Node& poolTail)
{
    if (head.next == &tail)
        return;
    Node* first = head.next;
    Node* last = tail.prev;
    first->prev = poolTail.prev;
    poolTail.prev->next = first;
    last->next = &poolTail;
    poolTail.prev = last;
    InitSentinels(head, tail);
}

// Deletes every node between head and tail; the list becomes empty.
template <class Node>
void DeleteAll(Node& head, Node& tail)
{
    for (Node* node = head.next; node != &tail;) {
        Node* next = node->next;
        delete node;
        node = next;
    }
    InitSentinels(head, tail);
}

} // namespace IntrusiveList
